// The heaven-trial result: a pass names the realm of the trial just passed and the lifespan gained,
// with the fight's drops shown and flown in on confirm; a failure counts the attempts left; the last
// lost attempt reads three lines and "结束", and its confirm ends the life back at the menu.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "game/data/ConstDef.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"

namespace eventstest {
namespace {

FightResultPanel* Result(Game& game) { return dynamic_cast<FightResultPanel*>(game.Open("FightResultPanel")); }

engine::Color ColorOf(Game& game, const std::string& address) {
  return game.Find(address)->GetComponent<engine::Text>()->GetColor();
}

TEST(TrialResult, APassNamesTheRealmOfTheTrialJustPassedAndFliesTheDropsInOnConfirm) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The rules have already moved on to the next trial.
    EnterLife([](PlayerData& p) { p.MonsterLevel = 3; });
    Raised<ShowRewardEvent> rewards;
    Raised<ChangeAttributeEvent> changes;
    EndAttackEvent end;
    end.IsWin = true;
    end.IsChallenge = true;
    end.AddLife = 25;
    end.DropItems = std::vector<ItemInfo>{ItemInfo(ConstDef::FireRockId, 2)};
    FightResultPanel::ShowResult(end);
    ASSERT_NE(Result(game), nullptr);
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Title"), "试炼通过");
    EXPECT_EQ(ColorOf(game, "FightResultPanel/F_Title"), Result(game)->WinTitleColor);
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Txt"), "通过" + Config::Table().TbLevel().GetLevelName(2) + "境天道试炼\n寿元+25");
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Txt"), "通过筑基境天道试炼\n寿元+25");
    EXPECT_EQ(TextIn(game.Find("FightResultPanel/F_ComfirmBtn"), "Label"), "确定");
    EXPECT_TRUE(Shows(game.Find("FightResultPanel/F_Seal"), "Image/Event/TrialPass"));
    std::vector<engine::GameObject*> drops = Shown(game, "FightResultPanel", "F_Item");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(TextIn(drops[0], "S_Num"), "+2");
    EXPECT_TRUE(Shows(drops[0]->Find("S_Img"), "Image/Item/FireRock"));

    Tap(game, "FightResultPanel/F_ComfirmBtn");
    EXPECT_EQ(Result(game), nullptr);
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, *end.DropItems);
    EXPECT_EQ(changes.Events.size(), 1u);
    EXPECT_TRUE(Data::PlayerData->GameStart);
  });
}

TEST(TrialResult, AFailureCountsTheAttemptsLeftAndAFightWithoutDropListHidesTheDrops) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    EnterLife([](PlayerData& p) { p.ChallengeNum = 1; });
    Raised<ShowRewardEvent> rewards;
    FightResultPanel::ShowResult(EndAttackEvent{.IsWin = false, .IsChallenge = true});
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Title"), "未通过试炼");
    EXPECT_EQ(ColorOf(game, "FightResultPanel/F_Title"), Result(game)->LoseTextColor);
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Txt"), "剩余试炼次数\n" + std::to_string(Config::MaxChallengeNum() - 1) + "次");
    EXPECT_EQ(TextIn(game.Find("FightResultPanel/F_ComfirmBtn"), "Label"), "确定");
    EXPECT_TRUE(Shows(game.Find("FightResultPanel/F_Seal"), "Image/Event/TrialFail"));
    EXPECT_EQ(game.Find("FightResultPanel/F_ItemContent"), nullptr);  // hidden
    Tap(game, "FightResultPanel/F_ComfirmBtn");
    EXPECT_EQ(Result(game), nullptr);
    EXPECT_TRUE(rewards.Events.empty());
    EXPECT_TRUE(Data::PlayerData->GameStart);
    EXPECT_EQ(Data::PlayerData->Level, 1);
  });
}

TEST(TrialResult, TheLastLostAttemptReadsThreeLinesAndItsConfirmEndsTheLifeBackAtTheMenu) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    UIManager::Instance().Close<MenuPanel>();
    // One attempt was left before this fight; the rules counted it lost.
    EnterLife([](PlayerData& p) {
      p.ChallengeNum = Config::MaxChallengeNum();
      p.GameStart = false;
      p.Level = 3;
    });
    ASSERT_NE(UIManager::Instance().Show<MainPanel>(), nullptr);
    Raised<ShowRewardEvent> rewards;
    FightResultPanel::ShowResult(EndAttackEvent{.IsWin = false, .IsChallenge = true, .DropItems = std::vector<ItemInfo>{}});
    EXPECT_EQ(game.TextOf("FightResultPanel/F_Txt"), "剩余试炼次数\n0次\n试炼身亡");
    EXPECT_EQ(TextIn(game.Find("FightResultPanel/F_ComfirmBtn"), "Label"), "结束");
    EXPECT_EQ(game.Find("FightResultPanel/F_ComfirmBtn")->Find("Label")->GetComponent<engine::Text>()->GetColor(), Result(game)->WinTitleColor);
    // An empty drop list keeps its group, without entries.
    EXPECT_NE(game.Find("FightResultPanel/F_ItemContent"), nullptr);
    EXPECT_TRUE(Shown(game, "FightResultPanel", "F_Item").empty());

    Tap(game, "FightResultPanel/F_ComfirmBtn");
    EXPECT_EQ(Result(game), nullptr);
    EXPECT_EQ(game.Open("MainPanel"), nullptr);
    EXPECT_NE(game.Open("MenuPanel"), nullptr);
    EXPECT_NE(game.Open("AutoTipPanel"), nullptr);
    EXPECT_TRUE(rewards.Events.empty());
    const PlayerData& p = *Data::PlayerData;
    EXPECT_FALSE(p.GameStart);
    EXPECT_EQ(p.Level, 0);
    EXPECT_EQ(p.ChallengeNum, 0);
    EXPECT_EQ(p.Time, 0);
    // Saved at once: the stored record is the finished one.
    nlohmann::json stored = nlohmann::json::parse(SaveHelper::GetString(Data::PlayerDataKey, "{}"));
    EXPECT_EQ(stored["GameStart"], false);
    EXPECT_EQ(stored["Level"], 0);
    // The menu no longer offers to continue.
    EXPECT_EQ(game.Find("MenuPanel/F_ContinueBtn"), nullptr);
  });
}

}  // namespace
}  // namespace eventstest
