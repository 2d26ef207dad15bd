// The driver warm-up's throwaway draws between frames: every kind drawn once, in as many steps as the
// time budget allows, and nothing of them left on the output or in the renderer's state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/DriverWarmUp.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int W = 64, H = 48;

PixelImage DrawQuad(Renderer& r, Color c) {
  DrawContext& ctx = r.BeginFrame(Renderer::CanvasCamera(1, r.OutputHeight()), Color{0, 0, 0, 1});
  ctx.DrawQuad(nullptr, Mat3::Identity(), {8, 8, 24, 16}, {0, 0, 1, 1}, c);
  r.EndFrame({});
  r.Present();
  return r.ReadPixels();
}

TEST(DriverWarmUpTest, DrawsEveryKindAndLeavesTheFrameAndTheRendererAsTheyWere) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  log::SetConsoleEnabled(false);
  std::unique_ptr<Renderer> r = Renderer::CreateHeadless(W, H);
  ASSERT_NE(r, nullptr);
  const PixelImage before = DrawQuad(*r, Color{1, 0, 0, 1});
  SDL_Renderer* sdl = r->Sdl();
  SDL_Texture* target = SDL_GetRenderTarget(sdl);
  const SDL_Rect clip{3, 4, 20, 10};
  SDL_RenderSetClipRect(sdl, &clip);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_MOD);

  // No time to spare: one kind a step, never none.
  DriverWarmUp warmUp;
  size_t steps = 0;
  while (!warmUp.Step(sdl, 0)) {
    ++steps;
    ASSERT_EQ(warmUp.Drawn(), steps);
    ASSERT_LT(steps, DriverWarmUp::KindCount());
  }
  EXPECT_EQ(steps + 1, DriverWarmUp::KindCount());
  EXPECT_TRUE(warmUp.Step(sdl, 0)) << "done stays done";

  EXPECT_EQ(SDL_GetRenderTarget(sdl), target);
  SDL_Rect after{};
  SDL_RenderGetClipRect(sdl, &after);
  EXPECT_TRUE(SDL_RenderIsClipEnabled(sdl));
  EXPECT_TRUE(after.x == clip.x && after.y == clip.y && after.w == clip.w && after.h == clip.h);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(sdl, &blend);
  EXPECT_EQ(blend, SDL_BLENDMODE_MOD);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

  // The shown frame is untouched, and the next one is drawn where it belongs.
  const PixelImage same = r->ReadPixels();
  ASSERT_EQ(same.Bytes.size(), before.Bytes.size());
  EXPECT_TRUE(same.Bytes == before.Bytes);
  const PixelImage next = DrawQuad(*r, Color{0, 0, 1, 1});
  EXPECT_EQ(next.At(16, 30).B, 255);
  EXPECT_EQ(next.At(16, 30).R, 0);
  EXPECT_EQ(next.At(50, 5).B, 0);
}

TEST(DriverWarmUpTest, ABudgetDrawsSeveralKindsAStep) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  log::SetConsoleEnabled(false);
  std::unique_ptr<Renderer> r = Renderer::CreateHeadless(W, H);
  ASSERT_NE(r, nullptr);
  DrawQuad(*r, Color{1, 0, 0, 1});
  DriverWarmUp warmUp;
  // A minute is more than every kind takes: one step draws them all.
  EXPECT_TRUE(warmUp.Step(r->Sdl(), 60000));
  EXPECT_EQ(warmUp.Drawn(), DriverWarmUp::KindCount());
  EXPECT_FALSE(DriverWarmUp().Step(nullptr, 60000)) << "no renderer, nothing drawn";
}

}  // namespace
