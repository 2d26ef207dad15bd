// The dialog: answers arrive after it closed, one dialog at a time, the layout's own texts when the
// caller gives none; the two shortage dialogs with their texts, their per-life caps and their ad
// rewards; the notice of an obtained item.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "framework/util/PlatformHelper.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/panels/SecondPanel.h"
#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "engine/ui/Text.h"

namespace startuptest {
namespace {

TEST(Dialog, AnswersArriveAfterTheDialogClosedSoTheyMayOpenTheNext) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    InFreshProcess([confirm] {
      Game game;
      game.LaunchToMenu();
      std::vector<bool> answers;
      // Starts true so that an answer that never arrives fails the check below instead of passing
      // by default.
      bool openDuringAnswer = true;
      SecondPanel::ShowPanel(
          [&](bool ok) {
            answers.push_back(ok);
            openDuringAnswer = game.Open("SecondPanel") != nullptr;
            // Opening from inside the answer works only if the first dialog is already gone, since
            // a second one is refused while another is open.
            SecondPanel::ShowPanel(nullptr, "再问", "第二个问题", false);
          },
          "问题", "第一个问题", true);
      EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "问题");
      EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "第一个问题");
      game.Advance(0.5);
      game.Run({confirm ? R"({"click": "SecondPanel/F_ComfirmBtn"})" : R"({"click": "SecondPanel/F_CancelBtn"})"});
      // Comparing the whole list checks the value and also that the answer came exactly once.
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
    // The refused call asked for a cancel button, so its absence shows that the open dialog was
    // not altered.
    EXPECT_EQ(game.Find("SecondPanel/F_CancelBtn"), nullptr);
    game.Advance(0.5);
    // The extra second gives a dialog that was queued instead of refused time to appear; the
    // checks below would then see it.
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
    // The scale is 0 right after opening, before any frame has run.
    EXPECT_FLOAT_EQ(frame->Transform().LocalScale().X, 0.0f);
    game.Advance(0.2);
    float half = frame->Transform().LocalScale().X;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    // 0.2 + 0.25 = 0.45 s is enough for full size, which is why the other tests wait 0.5 s before
    // they click.
    game.Advance(0.25);
    EXPECT_FLOAT_EQ(frame->Transform().LocalScale().X, 1.0f);
  });
}

// One row per shortage dialog, so the same test bodies serve both. PerLife is a pointer to member
// that picks the counter of ads watched in this life for that resource; Name only labels failures.
struct Shortage {
  const char* Name;
  void (*Show)();
  int32_t PlayerData::*PerLife;
  const char* Tip;
  const char* Text;
  int32_t ItemId;
  int32_t Reward;
};
// The 3/8 in the texts is bound to the test: 3 is the TodayAdNum it sets and 8 is
// Config::MaxAdNum(). Change either and these strings must follow.
const Shortage Shortages[] = {
    {"jade", &SecondPanel::ShowNoEnoughJade, &PlayerData::AdJadeNum, "仙玉不足",
     "仙玉不足，是否观看广告获取更多？\n今日次数： 3/8 \n (每日8次广告后免广告)", ConstDef::JadeId, 50},
    {"life", &SecondPanel::ShowNoEnoughLife, &PlayerData::AdLifeNum, "寿元不足",
     "寿元不足，是否观看广告获取更多？\n今日次数： 3/8 \n (每日8次广告后免广告)", ConstDef::LifeId, 10},
};

// Life is a field of its own in the player data, while jade is counted in the item list, so the
// two are read differently.
int32_t Amount(int32_t itemId) {
  return itemId == ConstDef::LifeId ? Data::PlayerData->Life : Data::PlayerData->GetItemNum(itemId);
}

TEST(Dialog, TheShortageDialogsOfferAnAdWithTodaysCountAndGrantTheirReward) {
  for (const Shortage& s : Shortages) {
    SCOPED_TRACE(s.Name);
    InFreshProcess([&s] {
      Game game;
      game.LaunchToMenu();
      // The expected texts spell out 8, so a changed table stops the test here with a clear cause.
      ASSERT_EQ(Config::MaxAdNum(), 8);
      // The editor grants an ad at once and counts it.
      PlatformHelper::PlatformType = PlatformType::Editor;
      // Saved once today already, so a later save keeps today's count.
      Data::SaveData();
      // Two separate counters: today's, shown in the text, and this life's, set next to 7. That is
      // the last value under the cap of 8, so the offer must still appear.
      Data::PlayerData->TodayAdNum = 3;
      (*Data::PlayerData).*s.PerLife = 7;
      int32_t before = Amount(s.ItemId);
      s.Show();
      EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "提示");
      EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), s.Text);
      EXPECT_NE(game.Find("SecondPanel/F_CancelBtn"), nullptr);
      game.Advance(0.5);
      game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})"});
      // One ad moves both counters by one, 7 to 8 for this life and 3 to 4 for today, and grants
      // 50 jade or 10 life.
      EXPECT_EQ((*Data::PlayerData).*s.PerLife, 8);
      EXPECT_EQ(Amount(s.ItemId), before + s.Reward);
      EXPECT_EQ(Data::PlayerData->TodayAdNum, 4);
      // Declined: no ad, nothing given.
      (*Data::PlayerData).*s.PerLife = 0;
      // The life counter was put back to 0 first: at 8 this call would only raise the tip, and
      // there would be no cancel button to click.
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
      // Must exist before Show, because the tip is raised during that call.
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
    // Opening the notice announces nothing yet; the reward event waits for the confirm click.
    EXPECT_TRUE(rewards.Events.empty());
    game.Advance(0.5);
    game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})"});
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, std::vector<ItemInfo>{ItemInfo(ConstDef::MetalRockId, 3)});
    // The item itself is the caller's to add.
    EXPECT_EQ(Data::PlayerData->GetItemNum(ConstDef::MetalRockId), 0);
  });
}


// World rect of `o`'s own rect (no rotation on the dialog's path).
engine::Rect WorldRect(engine::GameObject& o) {
  // Corner 0 has the smallest x and y and corner 2 lies opposite, so their difference is the size:
  // (10, 20) and (110, 60) give x 10, y 20, width 100, height 40.
  engine::Vec2 c[4];
  o.Transform().GetWorldCorners(c);
  return {c[0].X, c[0].Y, c[2].X - c[0].X, c[2].Y - c[0].Y};
}

TEST(Dialog, EveryQuestionTheGameAsksFitsItsTitleBarAndStaysAboveItsButtons) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The largest int32_t, ten digits, so no count the game can hold prints wider than what is
    // measured here.
    const std::string most = "2147483647";
    // Length is compared in UTF-8 bytes, not drawn width; a common Chinese character takes three.
    std::string longestItem;
    for (const cfg::Item& item : Config::Table().TbItem().DataList())
      if (item.Name.size() > longestItem.size()) longestItem = item.Name;
    const std::string offer = "不足，是否观看广告获取更多？\n今日次数： " + most + "/" + most + " \n (每日" + most + "次广告后免广告)";
    // The texts are copies of what the game asks, so a new or reworded question needs its row
    // here. An empty title shows the layout's own.
    struct Row {
      std::string Title, Text;
      bool Cancel;
    } rows[] = {
        {"天道试炼",
         "挑战天道试炼，成功后可延长寿元，挑战更强的敌人。\n试炼次数用尽后会身死道消，是否开始天道试炼？\n\n（剩余次数：" + most + "次）",
         true},
        {"提示", "仙玉" + offer, true},
        {"提示", "寿元" + offer, true},
        {"提示", "获得" + longestItem + "+" + most + "。", false},
        {"提示", "是否确认购买？", true},
        {"提示", "是否结束此世轮回？", true},
        {"提示", "原石内部毫无灵性，是块废石。", false},
        {"", "天赋点未点满，是否继续？", false},
        {"", "请选择一把武器", false},
        {"", "确认开始将覆盖之前的轮回，是否确认？", true},
        {"", "是否确认出售？", true},
    };
    // All rows share one process, so each dialog has to be closed before the next can open.
    for (const Row& r : rows) {
      SCOPED_TRACE(r.Text);
      SecondPanel::ShowPanel(nullptr, r.Title, r.Text, r.Cancel);
      game.Advance(0.5);  // grown to full size
      for (const char* name : {"SecondPanel/F_Title", "SecondPanel/F_Txt"}) {
        engine::GameObject* o = game.Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* text = o->GetComponent<engine::Text>();
        // The box is what the layout gives and need is what the text takes up; half a unit is
        // allowed for rounding. Text may shrink to fit, but not below its MinSize.
        engine::Vec2 box = o->Transform().Size(), need = text->PreferredSize();
        EXPECT_LE(need.X, box.X + 0.5f) << name << " at size " << text->FittedSize();
        EXPECT_LE(need.Y, box.Y + 0.5f) << name << " at size " << text->FittedSize();
        EXPECT_GE(text->FittedSize(), text->MinSize) << name;
      }
      engine::Rect body = WorldRect(*game.Find("SecondPanel/F_Txt"));
      for (const char* name : {"SecondPanel/F_ComfirmBtn", "SecondPanel/F_CancelBtn"}) {
        engine::GameObject* button = game.Find(name);
        // Rows without cancel have no such button, so a missing one is skipped.
        if (!button) continue;
        engine::Rect b = WorldRect(*button);
        // Y grows upward: the text's lower edge must be at or above the button's upper edge, b.Y +
        // b.H.
        EXPECT_GE(body.Y, b.Y + b.H) << name << " reaches into the text";
      }
      game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 0.1})"});
      // Stops the test here, since a dialog left open would make the next ShowPanel be refused and
      // the old text be measured again.
      ASSERT_EQ(game.Open("SecondPanel"), nullptr);
    }
  });
}

}  // namespace
}  // namespace startuptest
