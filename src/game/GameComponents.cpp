// The game's component names.
#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/ui/UIManager.h"
#include "game/GameEnter.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/ChooseAttributePanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SettingsPanel.h"
#include "game/panels/SplashPanel.h"
#include "game/panels/items/AttributeItem.h"
#include "game/panels/items/CardItem.h"
#include "game/panels/items/SwordItem.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Register<GameEnter>("GameEnter");
  registry.Register<SplashPanel>("SplashPanel");
  registry.Register<MenuPanel>("MenuPanel");
  registry.Register<SettingsPanel>("SettingsPanel");
  registry.Register<FakerClosePanel>("FakerClosePanel");
  registry.Register<SecondPanel>("SecondPanel");
  registry.Register<AutoTipPanel>("AutoTipPanel");
  registry.Register<CardItem>("CardItem");
  registry.Register<AttributeItem>("AttributeItem");
  registry.Register<SwordItem>("SwordItem");

  // The play loop: talent allocation and the main play screen, reached from the menu.
  registry.Register<ChooseAttributePanel>("ChooseAttributePanel");
  registry.Register<MainPanel>("MainPanel");
  MenuPanel::ShowChooseAttributePanel = [] { return UIManager::Instance().Show<ChooseAttributePanel>() != nullptr; };
  MenuPanel::ShowMainPanel = [] { return UIManager::Instance().Show<MainPanel>() != nullptr; };
}
