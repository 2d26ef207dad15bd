// The dialog: answers arrive after it closed, one dialog at a time, the layout's own texts when the
// caller gives none; the two shortage dialogs with their texts, their per-life caps and their ad
// rewards; the notice of an obtained item.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "framework/util/PlatformHelper.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/panels/SecondPanel.h"

namespace startuptest {
namespace {

TEST(Dialog, AnswersArriveAfterTheDialogClosedSoTheyMayOpenTheNext) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    InFreshProcess([confirm] {
      Game game;
      game.LaunchToMenu();
      std::vector<bool> answers;
      bool openDuringAnswer = true;
      SecondPanel::ShowPanel(
          [&](bool ok) {
            answers.push_back(ok);
            openDuringAnswer = game.Open("SecondPanel") != nullptr;
            SecondPanel::ShowPanel(nullptr, "再问", "第二个问题", false);
          },
          "问题", "第一个问题", true);
      EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "问题");
      EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "第一个问题");
      game.Advance(0.5);
      game.Run({confirm ? R"({"click": "SecondPanel/F_ComfirmBtn"})" : R"({"click": "SecondPanel/F_CancelBtn"})"});
      EXPECT_EQ(answers, std::vector<bool>{confirm});
      EXPECT_FALSE(openDuringAnswer);
      // The dialog opened from the answer is a new one, without cancel.
      EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "第二个问题");
      EXPECT_EQ(game.Find("SecondPanel/F_CancelBtn"), nullptr);
    });
  }
}

TEST(Dialog, ASecondDialogWhileOneIsOpenIsRefusedAndItsAnswerNeverComes) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    int first = 0, second = 0;
    SecondPanel::ShowPanel([&](bool) { ++first; }, "甲", "第一", false);
    SecondPanel::ShowPanel([&](bool) { ++second; }, "乙", "第二", true);
    EXPECT_EQ(game.Logs.Errors("SecondPanel界面已存在"), 1);
    EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "甲");
    EXPECT_EQ(game.Find("SecondPanel/F_CancelBtn"), nullptr);
    game.Advance(0.5);
    game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 1})"});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(game.Open("SecondPanel"), nullptr);
  });
}

TEST(Dialog, EmptyTextsKeepTheLayoutsOwnAndTheFrameGrowsIn) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    SecondPanel::ShowPanel(nullptr, "", "", true);
    EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "提示");
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "确定要这样做吗？");
    engine::GameObject* frame = game.Find("SecondPanel/F_Frame");
    EXPECT_FLOAT_EQ(frame->Transform().LocalScale().X, 0.0f);
    game.Advance(0.2);
    float half = frame->Transform().LocalScale().X;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    game.Advance(0.25);
    EXPECT_FLOAT_EQ(frame->Transform().LocalScale().X, 1.0f);
  });
}

struct Shortage {
  const char* Name;
  void (*Show)();
  int32_t PlayerData::*PerLife;
  const char* Tip;
  const char* Text;
  int32_t ItemId;
  int32_t Reward;
};
const Shortage Shortages[] = {
    {"jade", &SecondPanel::ShowNoEnoughJade, &PlayerData::AdJadeNum, "仙玉不足",
     "仙玉不足，是否观看广告获取更多？\n今日次数： 3/8 \n (每日8次广告后免广告)", ConstDef::JadeId, 50},
    {"life", &SecondPanel::ShowNoEnoughLife, &PlayerData::AdLifeNum, "寿元不足",
     "寿元不足，是否观看广告获取更多？\n今日次数： 3/8 \n (每日8次广告后免广告)", ConstDef::LifeId, 10},
};

int32_t Amount(int32_t itemId) {
  return itemId == ConstDef::LifeId ? Data::PlayerData->Life : Data::PlayerData->GetItemNum(itemId);
}

TEST(Dialog, TheShortageDialogsOfferAnAdWithTodaysCountAndGrantTheirReward) {
  for (const Shortage& s : Shortages) {
    SCOPED_TRACE(s.Name);
    InFreshProcess([&s] {
      Game game;
      game.LaunchToMenu();
      ASSERT_EQ(Config::MaxAdNum(), 8);
      // The editor grants an ad at once and counts it.
      PlatformHelper::PlatformType = PlatformType::Editor;
      // Saved once today already, so a later save keeps today's count.
      Data::SaveData();
      Data::PlayerData->TodayAdNum = 3;
      (*Data::PlayerData).*s.PerLife = 7;
      int32_t before = Amount(s.ItemId);
      s.Show();
      EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "提示");
      EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), s.Text);
      EXPECT_NE(game.Find("SecondPanel/F_CancelBtn"), nullptr);
      game.Advance(0.5);
      game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})"});
      EXPECT_EQ((*Data::PlayerData).*s.PerLife, 8);
      EXPECT_EQ(Amount(s.ItemId), before + s.Reward);
      EXPECT_EQ(Data::PlayerData->TodayAdNum, 4);
      // Declined: no ad, nothing given.
      (*Data::PlayerData).*s.PerLife = 0;
      s.Show();
      game.Advance(0.5);
      game.Run({R"({"click": "SecondPanel/F_CancelBtn"})"});
      EXPECT_EQ((*Data::PlayerData).*s.PerLife, 0);
      EXPECT_EQ(Amount(s.ItemId), before + s.Reward);
      EXPECT_EQ(Data::PlayerData->TodayAdNum, 4);
    });
  }
}

TEST(Dialog, AShortageWhoseAdsOfThisLifeAreUsedUpIsAPlainTip) {
  for (const Shortage& s : Shortages) {
    SCOPED_TRACE(s.Name);
    InFreshProcess([&s] {
      Game game;
      game.LaunchToMenu();
      Raised<ShowTipEvent> tips;
      (*Data::PlayerData).*s.PerLife = Config::MaxAdNum();
      s.Show();
      EXPECT_EQ(game.Open("SecondPanel"), nullptr);
      ASSERT_EQ(tips.Events.size(), 1u);
      EXPECT_EQ(tips.Events[0].Tip, s.Tip);
      EXPECT_EQ(game.TextOf("AutoTipPanel/F_TipTxt"), s.Tip);
    });
  }
}

TEST(Dialog, AnObtainedItemIsNamedThenItsRewardFliesOnConfirm) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    Raised<ShowRewardEvent> rewards;
    SecondPanel::ShowGetItem(ItemInfo(ConstDef::MetalRockId, 3));
    const std::string& name = Config::Table().TbItem().Get(ConstDef::MetalRockId).Name;
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "获得" + name + "+3。");
    EXPECT_EQ(game.Find("SecondPanel/F_CancelBtn"), nullptr);
    EXPECT_TRUE(rewards.Events.empty());
    game.Advance(0.5);
    game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})"});
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, std::vector<ItemInfo>{ItemInfo(ConstDef::MetalRockId, 3)});
    // The item itself is the caller's to add.
    EXPECT_EQ(Data::PlayerData->GetItemNum(ConstDef::MetalRockId), 0);
  });
}

}  // namespace
}  // namespace startuptest
