// The sword details bubble: a request for a sword gone from the rack closes it, the texts and the sell
// label with its bonus, the devour group, where the bubble stands (and that it stays on screen near
// every edge), closing on an outside press, and selling and devouring from it.
#include <gtest/gtest.h>

#include "SwordsFixture.h"
#include "framework/events/Events.h"
#include "game/data/Data.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SwordDescPanel.h"

namespace swordstest {
namespace {

// Where the rack's swords stand on the main screen: low, in the middle.
constexpr engine::Vec2 RackPoint{540, 520};

TEST(SwordDesc, SellLabelShowsThePriceAndABonusOnlyWhenThereIsOne) {
  struct Case {
    int32_t Cost, Bonus;
    const char* Label;
  };
  for (Case c : {Case{30, 5, "售出 35(+5)"}, Case{30, 0, "售出 30"}, Case{8, 10, "售出 18(+10)"}}) {
    EXPECT_EQ(SwordDescPanel::SellLabel(c.Cost, c.Bonus), c.Label) << c.Cost << " " << c.Bonus;
  }
}

TEST(SwordDesc, ARequestForASwordNoLongerOnTheRackClosesAtOnce) {
  WithGame(Record({101, 102}), [](Game& game) {
    SwordDescPanel::OpenDesc(3, RackPoint);
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
    // An open bubble asked again for a sword sold meanwhile closes too.
    SwordDescPanel::OpenDesc(2, RackPoint);
    ASSERT_NE(OpenPanel<SwordDescPanel>(), nullptr);
    SwordManager::Instance().RemoveSword(2);
    SwordDescPanel::OpenDesc(2, RackPoint);
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
    game.Advance(0.1);
    EXPECT_EQ(game.Logs.Errors("界面已存在"), 0);
  });
}

TEST(SwordDesc, ShowsTheSwordWithItsSellLabelAndTheDevourGroupOnlyForADevourer) {
  struct Case {
    std::vector<int> Rack;
    const char* Label;
    bool Devours;
  };
  for (const Case& c : {Case{{101, 102}, "售出 8", false}, Case{{101, 112}, "售出 13(+5)", false},
                        Case{{308, 101}, "售出 85", true}}) {
    SCOPED_TRACE(c.Label);
    WithGame(Record(c.Rack), [&](Game& game) {
      SwordDescPanel::OpenDesc(1, RackPoint);
      game.Advance(0.1);
      SwordManager& swords = SwordManager::Instance();
      const cfg::Sword* pro = SwordManager::GetSwordPro(*swords.GetSword(1));
      EXPECT_EQ(game.TextOf("SwordDescPanel/F_Title"), pro->SwordName);
      EXPECT_EQ(game.TextOf("SwordDescPanel/F_Desc"), swords.GetSwordDesc(1));
      EXPECT_EQ(game.TextOf("SwordDescPanel/F_Attack"), swords.GetSwordAttack(1));
      EXPECT_EQ(game.TextOf("SwordDescPanel/Label"), c.Label);
      EXPECT_EQ(game.Find("SwordDescPanel/F_Immolate") != nullptr, c.Devours);
      // Alone, selling stands in the middle of the bubble.
      const float sellX = game.Find("SwordDescPanel/F_SellBtn")->Transform().AnchoredPosition().X;
      EXPECT_EQ(sellX == 0.0f, !c.Devours) << sellX;
    });
  }
}

TEST(SwordDesc, StandsAboveTheTappedPointAndStaysOnScreenNearEveryEdge) {
  WithGame(Record({101, 102}), [](Game& game) {
    constexpr float Margin = SwordDescPanel::EdgeMargin;
    // Canvas 1080 × 1920 on the 540 × 960 display: two units per pixel.
    struct Case {
      const char* Where;
      engine::Vec2 Tap;
      float SafeTopPixels;  // the display's unsafe band at the top
    };
    for (Case c : {Case{"middle", {540, 520}, 0}, Case{"left edge", {10, 520}, 0}, Case{"right edge", {1075, 520}, 0},
                   Case{"top", {540, 1880}, 0}, Case{"top under a notch", {540, 1700}, 60},
                   Case{"bottom corner", {5, 2}, 0}}) {
      SCOPED_TRACE(c.Where);
      engine::Screen& screen = game.App.GetRuntime().Service<engine::Screen>();
      screen.SafeArea = {0, 0, 540, 960 - c.SafeTopPixels};
      SwordDescPanel::OpenDesc(1, c.Tap);
      game.Advance(0.05);
      engine::GameObject* frame = game.Find("SwordDescPanel/F_Frame");
      ASSERT_NE(frame, nullptr);
      const engine::Rect r = WorldRect(*frame);
      const float top = 1920 - 2 * c.SafeTopPixels - Margin;
      EXPECT_GE(r.X, Margin - 0.01f);
      EXPECT_LE(r.X + r.W, 1080 - Margin + 0.01f);
      EXPECT_GE(r.Y, Margin - 0.01f);
      EXPECT_LE(r.Y + r.H, top + 0.01f);
      const float wanted = c.Tap.Y + SwordDescPanel::Lift;
      if (wanted + r.H <= top) {
        // Room above: the bubble's lower edge is exactly 100 above the tap, and its pointer shows,
        // within the bubble, on the tapped side.
        EXPECT_NEAR(r.Y, wanted, 0.01f);
        engine::GameObject* arrow = game.Find("SwordDescPanel/F_Arrow");
        ASSERT_NE(arrow, nullptr);
        const float arrowX = arrow->Transform().Position().X;
        EXPECT_GT(arrowX, r.X);
        EXPECT_LT(arrowX, r.X + r.W);
        if (c.Tap.X > r.X && c.Tap.X < r.X + r.W) EXPECT_NEAR(arrowX, c.Tap.X, 0.01f);
      } else {
        EXPECT_EQ(game.Find("SwordDescPanel/F_Arrow"), nullptr) << "no pointer at a sword the bubble covers";
      }
      if (c.Where == std::string("middle")) EXPECT_NEAR(r.X + r.W / 2, 540, 0.01f);
      screen.SafeArea = {0, 0, 540, 960};
      UIManager::Instance().Close<SwordDescPanel>();
    }
  });
}

TEST(SwordDesc, APressOutsideTheBubbleOrTheBackKeyClosesItAndAPressOnItDoesNot) {
  WithGame(Record({101, 102}), [](Game& game) {
    SwordDescPanel::OpenDesc(1, RackPoint);
    game.Advance(0.1);
    const engine::Rect r = WorldRect(*game.Find("SwordDescPanel/F_Frame"));
    Tap(game, {r.X + 40, r.Y + r.H - 40});  // a corner of the bubble, away from its buttons
    EXPECT_NE(OpenPanel<SwordDescPanel>(), nullptr);
    game.App.PointerDown({r.X + r.W / 2, r.Y - 200});
    game.Advance(game.App.Options().FrameStep);
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr) << "closed on the press, before the release";
    game.App.PointerUp({r.X + r.W / 2, r.Y - 200});
    game.Advance(0.1);

    // The back key closes it too.
    SwordDescPanel::OpenDesc(1, RackPoint);
    game.Advance(0.1);
    UIManager::Instance().Back();
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
  });
}

TEST(SwordDesc, AQuickTapOnARackSwordOpensItsBubbleAndTheSameTapDoesNotCloseIt) {
  WithGame(Record({101, 102}), [](Game& game) {
    game.Run({R"({"click": "MenuPanel/F_ContinueBtn"})", R"({"advance": 1})"});
    engine::GameObject* sword = game.Find("MainPanel/S_Sword[1]");
    ASSERT_NE(sword, nullptr);
    // Down and up within one frame, as a quick finger lands on a phone.
    const engine::Vec2 at = ScriptRunner::CenterOf(*sword);
    game.App.PointerDown(at);
    game.App.PointerUp(at);
    game.Advance(game.App.Options().FrameStep);
    ASSERT_NE(OpenPanel<SwordDescPanel>(), nullptr);
    EXPECT_EQ(OpenPanel<SwordDescPanel>()->Id, 2);
    game.Advance(0.2);
    EXPECT_NE(OpenPanel<SwordDescPanel>(), nullptr);
    EXPECT_EQ(game.TextOf("SwordDescPanel/F_Title"), "青木剑");
  });
}

TEST(SwordDesc, SellingAsksFirstAndPaysThePriceShown) {
  WithGame(Record({101, 112}), [](Game& game) {
    SwordDescPanel::OpenDesc(1, RackPoint);
    game.Advance(0.1);
    game.Run({R"({"click": "SwordDescPanel/F_SellBtn"})", R"({"advance": 0.5})"});
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "是否确认出售？");
    game.Run({R"({"click": "SecondPanel/F_CancelBtn"})", R"({"advance": 0.5})"});
    EXPECT_EQ(RackKinds(), (std::vector<int>{101, 112}));

    SwordDescPanel::OpenDesc(1, RackPoint);
    game.Run({R"({"advance": 0.1})", R"({"click": "SwordDescPanel/F_SellBtn"})", R"({"advance": 0.5})",
              R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 0.5})"});
    EXPECT_EQ(RackKinds(), (std::vector<int>{112}));
    EXPECT_EQ(Data::PlayerData->GetItemNum(1), 13);
  });
}

TEST(SwordDesc, ARackThatMovesOnUnderTheBubbleOrTheQuestionSellsNothingAmiss) {
  WithGame(Record({101, 112, 102}), [](Game& game) {
    SwordDescPanel::OpenDesc(2, RackPoint);
    game.Advance(0.1);
    SwordManager::Instance().SwapCard(1, 3);
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr) << "a swap renumbers the rack";

    // Asked to sell sword 2 (青钢剑); before the answer sword 1 leaves and 2 is 青木剑 now.
    SwordDescPanel::OpenDesc(2, RackPoint);
    game.Run({R"({"advance": 0.1})", R"({"click": "SwordDescPanel/F_SellBtn"})", R"({"advance": 0.5})"});
    SwordManager::Instance().RemoveSword(1);
    game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 0.5})"});
    EXPECT_EQ(RackKinds(), (std::vector<int>{112, 101}));
    EXPECT_EQ(Data::PlayerData->GetItemNum(1), 0);
  });
}

TEST(SwordDesc, DevouringWithNoOtherSwordOnlyTellsSoAndOtherwiseOffersTheOthers) {
  WithGame(Record({308}), [](Game& game) {
    startuptest::Raised<ShowTipEvent> tips;
    SwordDescPanel::OpenDesc(1, RackPoint);
    game.Run({R"({"advance": 0.1})", R"({"click": "SwordDescPanel/F_ImmolateBtn"})"});
    ASSERT_EQ(tips.Events.size(), 1u);
    EXPECT_EQ(tips.Events[0].Tip, "无可吞噬目标！");
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);
  });
  WithGame(Record({101, 308, 102}), [](Game& game) {
    SwordDescPanel::OpenDesc(2, RackPoint);
    game.Run({R"({"advance": 0.1})", R"({"click": "SwordDescPanel/F_ImmolateBtn"})"});
    EXPECT_EQ(OpenPanel<SwordDescPanel>(), nullptr);
    ChooseSwordPanel* choose = OpenPanel<ChooseSwordPanel>();
    ASSERT_NE(choose, nullptr);
    std::vector<int> listed;
    for (const SwordInfo& s : choose->Listed()) listed.push_back(s.ProID);
    EXPECT_EQ(listed, (std::vector<int>{101, 102}));
  });
}

}  // namespace
}  // namespace swordstest
