// Every screen the rules open reaches the player: in the real game, with no test hook set, each
// static opener the rules call shows its screen through the screen manager.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/ShopPanel.h"

namespace eventstest {
namespace {

TEST(Openers, EveryOpenerOfTheRulesShowsItsScreen) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // A full rack, so the must-sell choice has something to choose from.
    EnterLife([](PlayerData& p) {
      p.SwordData.SwordList = {{.ID = 1, .ProID = 110}, {.ID = 2, .ProID = 104}, {.ID = 3, .ProID = 101},
                               {.ID = 4, .ProID = 102}};
    });
    const struct {
      const char* Screen;
      std::function<void()> Open;
    } openers[] = {
        {"EventPanel", [] { EventPanel::ShowEvent(199010); }},
        {"FightResultPanel", [] { FightResultPanel::ShowResult(EndAttackEvent{.IsWin = true, .IsChallenge = true}); }},
        {"ShopPanel", [] { ShopPanel::Open(); }},
        {"ForgePanel", [] { ForgePanel::Open(); }},
        {"ForgeResultPanel", [] { ForgeResultPanel::ShowGetSword(101); }},
        {"ChooseSwordPanel", [] { ChooseSwordPanel::ShowOverSolt(); }},
        {"LevelUpPanel", [] { LevelUpPanel::Open(); }},
        {"PlayerInfoPanel", [] { PlayerInfoPanel::Open(); }},
        {"FakerClosePanel", [] { FakerClosePanel::Open(); }},
    };
    for (const auto& opener : openers) {
      SCOPED_TRACE(opener.Screen);
      EXPECT_EQ(game.Open(opener.Screen), nullptr);
      opener.Open();
      game.Advance(0.5);
      BasePanel* screen = game.Open(opener.Screen);
      ASSERT_NE(screen, nullptr);
      UIManager::Instance().Close(screen);
      game.Advance(0.1);
    }
    EXPECT_EQ(game.Logs.Errors("未加入游戏"), 0);
  });
}

}  // namespace
}  // namespace eventstest
