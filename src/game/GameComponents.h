// Registration of the game's components under their class names, so layouts can create them.
#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game's screens and widgets: GameEnter, SplashPanel, MenuPanel, SettingsPanel,
// FakerClosePanel, SecondPanel and AutoTipPanel. A screen added to the game registers here.
void RegisterGameComponents(engine::ComponentRegistry& registry);
