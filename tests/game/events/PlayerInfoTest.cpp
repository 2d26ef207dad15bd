// The life summary: it slides in, shows the realm and the experience against the next breakthrough
// (a full bar at the last realm), the counters in their order, and ends the life only when the
// finish question is answered yes.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "engine/ui/Slider.h"
#include "game/data/ConstDef.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/PlayerInfoPanel.h"

namespace eventstest {
namespace {

// Opens the life summary in the headless game and reads back what the player would see and what
// the life record holds afterwards. Each test launches to the menu, fills the record through
// EnterLife and only then opens the panel, because the panel takes its values once, on opening.
// The finish tests go on through the question in SecondPanel and check both the open screens and
// the record. SliderValue needs the summary to be open, since it uses the found object without a
// null check.
float SliderValue(Game& game) {
  return game.Find("PlayerInfoPanel/F_ExpSlider")->GetComponent<engine::Slider>()->Value();
}

TEST(LifeSummary, SlidesInAndShowsTheRealmTheExperienceAndTheCountersInOrder) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    EnterLife([](PlayerData& p) {
      p.Level = 2;
      p.LevelQulity = 3;
      p.Exp = 40;
      p.Reincarnation = 4;
      p.Time = 37;
      const int32_t rocks[] = {1, 2, 3, 4, 5, 6};
      // Relies on the six stone ids being consecutive from MetalRockId. The amounts come out as
      // 10, 21, 32, 43, 54 and 65, all different, so two counters swapped on the screen would be
      // noticed.
      for (int k = 0; k < 6; ++k) p.AddItem(ConstDef::MetalRockId + k, rocks[k] * 10 + k);
    });
    PlayerInfoPanel::Open();
    ASSERT_NE(game.Open("PlayerInfoPanel"), nullptr);
    engine::GameObject* frame = game.Find("PlayerInfoPanel/F_Frame");
    // Read before any time is advanced, so this is the starting point of the slide, 1000 units to
    // the right of rest.
    EXPECT_FLOAT_EQ(frame->Transform().AnchoredPosition().X, 1000.0f);
    // Out-back easing overshoots past the resting place before it settles.
    float least = 1000;
    // Steps frame by frame for 24/60 = 0.4 s and keeps the smallest X; one long Advance would show
    // only the final position and miss the overshoot.
    for (int i = 0; i < 24; ++i) {
      game.Advance(1.0 / 60);
      least = std::min(least, frame->Transform().AnchoredPosition().X);
    }
    // The frame comes from the right, so a negative X means it went past its resting place at 0.
    EXPECT_LT(least, 0.0f);
    game.Advance(0.1);
    EXPECT_FLOAT_EQ(frame->Transform().AnchoredPosition().X, 0.0f);

    const cfg::TbLevel& levels = Config::Table().TbLevel();
    EXPECT_EQ(game.TextOf("PlayerInfoPanel/F_Level"), "上品-筑基");
    // Taken from the shipped table, so the expected text and ratio follow the data. The check that
    // it is above zero guards the division below.
    const int32_t need = levels.GetNextBreakNeed(2, 3);
    ASSERT_GT(need, 0);
    EXPECT_EQ(game.TextOf("PlayerInfoPanel/F_ExpValue"), "40/" + std::to_string(need));
    EXPECT_FLOAT_EQ(SliderValue(game), 40.0f / static_cast<float>(need));

    std::vector<engine::GameObject*> counters = Shown(game, "PlayerInfoPanel", "F_Item");
    // Turn counters come first, then the stones in id order; the values are the ones EnterLife was
    // given above.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"轮回次数", "4"}, {"修炼时日", "37"}, {"庚金石", "10"}, {"乙木石", "21"},
        {"癸水石", "32"},  {"丙火石", "43"},   {"戊土石", "54"}, {"法则石", "65"}};
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // number of counters found.
    ASSERT_EQ(counters.size(), expected.size());
    for (size_t i = 0; i < counters.size(); ++i) {
      EXPECT_EQ(TextIn(counters[i], "S_Txt"), expected[i].first) << i;
      EXPECT_EQ(TextIn(counters[i], "S_Value"), expected[i].second) << i;
    }
    // Read once on opening: a change while open does not show.
    Data::PlayerData->Time = 38;
    game.Advance(0.5);
    EXPECT_EQ(TextIn(counters[1], "S_Value"), "37");
  });
}

TEST(LifeSummary, AtTheLastRealmTheExperienceStandsAloneOverAFullBar) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    EnterLife();
    // Set after EnterLife, which entered the game at realm 1, but before Open, so the panel reads
    // these values.
    Data::PlayerData->Level = Config::MaxLevel();
    Data::PlayerData->LevelQulity = 0;
    Data::PlayerData->Exp = 523;
    // A need of 0 marks the last realm. There is nothing to divide by, so the text is the bare 523
    // and the bar is full.
    ASSERT_EQ(Config::Table().TbLevel().GetNextBreakNeed(Config::MaxLevel(), 0), 0);
    PlayerInfoPanel::Open();
    EXPECT_EQ(game.TextOf("PlayerInfoPanel/F_Level"), Config::Table().TbLevel().GetLevelName(Config::MaxLevel()));
    EXPECT_EQ(game.TextOf("PlayerInfoPanel/F_ExpValue"), "523");
    EXPECT_FLOAT_EQ(SliderValue(game), 1.0f);
  });
}

TEST(LifeSummary, CancellingTheFinishQuestionKeepsTheLifeAndTheSummary) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    EnterLife();
    PlayerInfoPanel::Open();
    // Lets the slide-in finish, so the button is at rest when it is clicked.
    game.Advance(0.5);
    Tap(game, "PlayerInfoPanel/F_FinishBtn");
    EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "提示");
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "是否结束此世轮回？");
    game.Advance(0.5);
    Tap(game, "SecondPanel/F_CancelBtn");
    EXPECT_EQ(game.Open("SecondPanel"), nullptr);
    EXPECT_NE(game.Open("PlayerInfoPanel"), nullptr);
    EXPECT_TRUE(Data::PlayerData->GameStart);
    EXPECT_EQ(Data::PlayerData->Level, 1);
    // The close button leaves the life as it is too.
    Tap(game, "PlayerInfoPanel/F_CloseBtn");
    EXPECT_EQ(game.Open("PlayerInfoPanel"), nullptr);
    EXPECT_TRUE(Data::PlayerData->GameStart);
  });
}

TEST(LifeSummary, ConfirmingTheFinishQuestionEndsTheLifeBackAtTheMenu) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The menu is closed first, so finding it open at the end proves that the confirm brought it
    // back.
    UIManager::Instance().Close<MenuPanel>();
    EnterLife();
    PlayerInfoPanel::Open();
    game.Advance(0.5);
    Tap(game, "PlayerInfoPanel/F_FinishBtn");
    game.Advance(0.5);
    Tap(game, "SecondPanel/F_ComfirmBtn");
    EXPECT_EQ(game.Open("PlayerInfoPanel"), nullptr);
    EXPECT_NE(game.Open("MenuPanel"), nullptr);
    EXPECT_NE(game.Open("AutoTipPanel"), nullptr);
    EXPECT_FALSE(Data::PlayerData->GameStart);
    // EnterLife set the realm to 1, so 0 shows that the record was reset and not merely marked as
    // over.
    EXPECT_EQ(Data::PlayerData->Level, 0);
    EXPECT_EQ(game.Find("MenuPanel/F_ContinueBtn"), nullptr);
  });
}

}  // namespace
}  // namespace eventstest
