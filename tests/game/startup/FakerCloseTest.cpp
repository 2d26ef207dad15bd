// The joke close screen: 3, 2, 1, each for a second, then the plea with its confirm button, and the
// dark screen that starts to fade a second later and is gone a second after that.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/ui/Image.h"
#include "game/panels/FakerClosePanel.h"

namespace startuptest {
namespace {

TEST(FakerClose, CountsDownThreeTwoOneThenPleadsAndFadesTheDarkScreenAway) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    FakerClosePanel::Open();
    ASSERT_NE(game.Open("FakerClosePanel"), nullptr);
    const std::string before = game.TextOf("FakerClosePanel/F_Txt");
    EXPECT_EQ(game.Find("FakerClosePanel/F_ComfirmBtn"), nullptr);  // hidden until the plea

    // Sampled in the middle of each second, away from the moments the count changes.
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
      game.Advance(i == 0 ? 0.5 : 1.0);
      seen.push_back(game.TextOf("FakerClosePanel/F_CoolDown"));
      EXPECT_EQ(game.TextOf("FakerClosePanel/F_Txt"), before);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));

    game.Advance(0.5 + 1.0 / 60);  // just past the third second
    EXPECT_EQ(game.Find("FakerClosePanel/F_CoolDown"), nullptr);
    EXPECT_EQ(game.TextOf("FakerClosePanel/F_Txt"), "还是修吧，求求你了。");
    ASSERT_NE(game.Find("FakerClosePanel/F_ComfirmBtn"), nullptr);
    engine::GameObject* fade = game.Find("FakerClosePanel/F_Fade");
    ASSERT_NE(fade, nullptr);
    auto* image = fade->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(image->GetColor().A, 1.0f);
    game.Advance(0.9);
    EXPECT_FLOAT_EQ(image->GetColor().A, 1.0f);  // still dark: the fade waits a second
    game.Advance(0.2);
    EXPECT_LT(image->GetColor().A, 1.0f);
    EXPECT_GT(image->GetColor().A, 0.0f);
    game.Advance(0.8);
    EXPECT_GT(image->GetColor().A, 0.0f);  // not yet two seconds after the plea
    game.Advance(0.1);
    EXPECT_FLOAT_EQ(image->GetColor().A, 0.0f);

    // Confirm closes the screen; the game goes on.
    game.Run({R"({"click": "FakerClosePanel/F_ComfirmBtn"})"});
    EXPECT_EQ(game.Open("FakerClosePanel"), nullptr);
    EXPECT_NE(game.Open("MenuPanel"), nullptr);
    EXPECT_FALSE(game.App.GetRuntime().QuitRequested());
  });
}

TEST(FakerClose, ClosingTheScreenStopsItsCountdown) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    FakerClosePanel::Open();
    game.Advance(1.5);
    UIManager::Instance().Close<FakerClosePanel>();
    game.Advance(3);
    EXPECT_EQ(game.Open("FakerClosePanel"), nullptr);
    // A second opening starts again from 3.
    FakerClosePanel::Open();
    game.Advance(0.5);
    EXPECT_EQ(game.TextOf("FakerClosePanel/F_CoolDown"), "3");
  });
}

}  // namespace
}  // namespace startuptest
