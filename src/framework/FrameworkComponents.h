// Registration of the framework's components under their class names, so layouts can create them.
#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers UIRoot, FUniversalPanel, XButton, XImage, XInput, XText, XToggle, Audio, EffectManager,
// SafeAreaAdapter, AutoFitMask, XRed and Pool. Screens (BasePanel subclasses) are registered by the game.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);
