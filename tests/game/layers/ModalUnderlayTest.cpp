// A screen opened over the main screen dims it: what lies under the dim holds still (the swords stop
// swaying) and is drawn from one cached picture, which looks the same as drawing it all; once the
// screen closes the main screen moves again.
#include <gtest/gtest.h>

#include <string>

#include "../shop/ShopFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/IdleAnimation.h"
#include "framework/ui/UIManager.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/ShopPanel.h"

namespace layerstest {
namespace {

using shoptest::InFreshProcess;

struct Frames {
  shoptest::Play& G;
  engine::Renderer& R() { return *G.App.GetRenderer(); }
  // `count` frames drawn as the game draws them; returns how many drew their underlay from the cache.
  int Run(int count) {
    int cached = 0;
    for (int i = 0; i < count; ++i) {
      G.Advance(G.App.Options().FrameStep);
      G.App.RenderFrame();
      cached += R().UnderlayCached() ? 1 : 0;
    }
    return cached;
  }
  // The last frame against the same frame drawn whole, every draw in order and nothing cached.
  std::string Difference() {
    const engine::PixelImage drawn = R().ReadPixels(), whole = R().ReadWholeRedraw();
    if (drawn.Bytes.empty() || drawn.Bytes.size() != whole.Bytes.size()) return "no frame or another size";
    for (size_t k = 0; k < drawn.Bytes.size(); ++k)
      if (drawn.Bytes[k] != whole.Bytes[k])
        return "pixel (" + std::to_string(k / 4 % drawn.Width) + ", " + std::to_string(k / 4 / drawn.Width) + ")";
    return "";
  }
};

TEST(ModalUnderlay, WhatAScreenDimsHoldsStillAndIsDrawnFromItsPicture) {
  InFreshProcess([] {
    shoptest::Play game;
    game.Start();
    ASSERT_NE(UIManager::Instance().Show<MainPanel>(), nullptr);
    Frames frames{game};
    frames.Run(30);
    engine::GameObject* sword = game.Find("MainPanel/S_Sword[0]");
    ASSERT_NE(sword, nullptr);
    auto* sway = sword->GetComponent<engine::IdleAnimation>();
    ASSERT_NE(sway, nullptr);
    float before = sway->Time();
    EXPECT_EQ(frames.Run(20), 0) << "nothing dims the main screen";
    EXPECT_NE(sway->Time(), before) << "the swords sway on the main screen";

    for (void (*open)() : {&ShopPanel::Open, &PlayerInfoPanel::Open}) {
      open();
      frames.Run(40);  // the screen grows in
      before = sway->Time();
      EXPECT_EQ(frames.Run(30), 30) << "every frame draws the dimmed main screen from its picture";
      EXPECT_EQ(sway->Time(), before) << "the swords stand still under the dim";
      EXPECT_EQ(frames.Difference(), "");
      game.Click(open == &ShopPanel::Open ? "ShopPanel/F_CloseBtn" : "PlayerInfoPanel/F_CloseBtn");
      frames.Run(40);
      before = sway->Time();
      EXPECT_EQ(frames.Run(20), 0);
      EXPECT_NE(sway->Time(), before) << "the swords sway again once the screen closed";
      EXPECT_EQ(frames.Difference(), "");
    }
  });
}

}  // namespace
}  // namespace layerstest
