// Partial redraw on the real screens: the menu with its idle animation, the settings dialog growing in
// and closing, a new life through the talent screen to the main screen, every frame drawn in part and
// compared with the same frame drawn whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../startup/StartupFixture.h"
#include "engine/render/Renderer.h"

namespace startuptest {
namespace {

// Frames of the game drawn with partial redraw, each checked against the whole frame.
struct CheckedFrames {
  Game& G;
  int Frames = 0, Partial = 0, Unchanged = 0;

  engine::Renderer& R() { return *G.App.GetRenderer(); }
  long long Damaged() {
    long long area = 0;
    for (const engine::PixelBox& b : R().LastDamage()) area += b.Area();
    return area;
  }
  // Runs `count` frames; each is drawn, then compared.
  void Run(int count, const std::string& what) {
    for (int i = 0; i < count; ++i) {
      G.Advance(G.App.Options().FrameStep);
      G.App.RenderFrame();
      ++Frames;
      if (!R().LastFrameChanged()) ++Unchanged;
      else if (Damaged() < static_cast<long long>(R().OutputWidth()) * R().OutputHeight()) ++Partial;
      const engine::PixelImage drawn = R().ReadPixels(), whole = R().ReadWholeRedraw();
      ASSERT_EQ(drawn.Bytes.size(), whole.Bytes.size()) << what;
      ASSERT_FALSE(drawn.Bytes.empty()) << what;
      int worst = 0;
      size_t at = 0;
      for (size_t k = 0; k < drawn.Bytes.size(); ++k)
        if (int d = std::abs(drawn.Bytes[k] - whole.Bytes[k]); d > worst) {
          worst = d;
          at = k / 4;
        }
      ASSERT_LE(worst, 1) << what << ", frame " << i << ": pixel (" << at % drawn.Width << ", " << at / drawn.Width
                          << ") differs from the whole frame by " << worst;
    }
  }
};

TEST(ScreenRedraw, FramesDrawnInPartEqualFramesDrawnWhole) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    game.App.GetRenderer()->SetPartialRedraw(true);
    CheckedFrames frames{game};
    frames.Run(30, "the menu idling");
    const int menuPartial = frames.Partial;
    EXPECT_GT(menuPartial, 20) << "the menu's idle animation should redraw only a part of the frame";

    game.Run({R"({"click": "MenuPanel/F_SettingBtn"})"});
    frames.Run(45, "the settings dialog growing in and standing");
    game.Run({R"({"click": "SettingsPanel/F_ShakeToggle"})"});
    frames.Run(10, "a toggle switched");
    game.Run({R"({"click": "SettingsPanel/F_CloseBtn"})"});
    frames.Run(40, "the settings dialog closing");
    ASSERT_EQ(game.Open("SettingsPanel"), nullptr);

    game.Run({R"({"call": "Script.SkipStoryEvents"})", R"({"click": "MenuPanel/F_NewGameBtn"})"});
    frames.Run(30, "the talent screen opening");
    game.Run({R"({"click": "ChooseAttributePanel/S_AddBtn[0]"})"});
    frames.Run(20, "a talent point added");
    game.Run({R"({"click": "ChooseAttributePanel/S_AddBtn[1]"})", R"({"advance": 0.4})",
              R"({"click": "ChooseAttributePanel/S_AddBtn[2]"})", R"({"advance": 0.4})"});
    frames.Run(2, "every talent point given");
    game.Run({R"({"click": "ChooseAttributePanel/F_EnterBtn"})"});
    frames.Run(20, "the swords offered");
    game.Run({R"({"click": "ChooseAttributePanel/S_Btn[1]"})"});
    frames.Run(20, "a sword chosen");
    game.Run({R"({"click": "ChooseAttributePanel/F_EnterBtn"})"});
    frames.Run(90, "the main screen opening and waiting");
    ASSERT_NE(game.Open("MainPanel"), nullptr);
    game.Run({R"({"click": "MainPanel/F_CultivateBtn"})"});
    frames.Run(40, "a cultivation");
    EXPECT_GT(frames.Partial, menuPartial + 40);
    EXPECT_GT(frames.Unchanged, 0) << "a screen waiting for the player should draw nothing new";
  });
}

}  // namespace
}  // namespace startuptest
