// The game's component names.
#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/ui/UIManager.h"
#include "framework/util/TimeUtil.h"
#include "game/GameEnter.h"
#include "game/data/LifeSeed.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/ChooseAttributePanel.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/HistoryPanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SettingsPanel.h"
#include "game/panels/ShopPanel.h"
#include "game/panels/SplashPanel.h"
#include "game/panels/SwordDescPanel.h"
#include "game/panels/SwordPanel.h"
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

  // Story events, the trial result and the life summary.
  registry.Register<EventPanel>("EventPanel");
  registry.Register<FightResultPanel>("FightResultPanel");
  registry.Register<PlayerInfoPanel>("PlayerInfoPanel");

  // The sword screens, and where the rack's swords and the menu lead to them.
  registry.Register<SwordDescPanel>("SwordDescPanel");
  registry.Register<ChooseSwordPanel>("ChooseSwordPanel");
  registry.Register<SwordPanel>("SwordPanel");
  SwordItem::OpenDesc = &SwordDescPanel::OpenDesc;
  MenuPanel::ShowSwordPanel = &SwordPanel::Open;

  // Breakthroughs and the shop.
  registry.Register<LevelUpPanel>("LevelUpPanel");
  registry.Register<LevelUpRewardPanel>("LevelUpRewardPanel");
  registry.Register<ShopPanel>("ShopPanel");

  // The forge and its result, reached from the main screen and from story events.
  registry.Register<ForgePanel>("ForgePanel");
  registry.Register<ForgeResultPanel>("ForgeResultPanel");

  // The history of lives, from the menu.
  registry.Register<HistoryPanel>("HistoryPanel");
  MenuPanel::ShowHistoryPanel = &HistoryPanel::Open;
  MenuPanel::ShowDailyLife = [] {
    auto* talent = UIManager::Instance().Show<ChooseAttributePanel>();
    if (talent) talent->UseSeed(lifeseed::Text(lifeseed::Daily(lifeseed::Day(TimeUtil::GetTimeStamp()))));
    return talent != nullptr;
  };
}
