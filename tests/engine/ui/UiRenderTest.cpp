// The canvases through the real headless renderer: the canvas camera puts world units where the
// screen expects them, override canvases cover the root canvas, masks clip and groups fade.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "engine/render/Renderer.h"

namespace ui_test {
namespace {

bool Is(PixelImage::Rgba p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.R - r) <= tolerance && std::abs(p.G - g) <= tolerance && std::abs(p.B - b) <= tolerance;
}

TEST_F(UiTest, CanvasesRenderWhereTheCameraPutsThem) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto renderer = Renderer::CreateHeadless(540, 960);
  ASSERT_NE(renderer, nullptr);
  screen.SetSize(540, 960);  // canvas scale 0.5: the canvas is 1080 × 1920 units
  MakeImage("Back", Root, 0, {0, 0, 1080, 1920})->GetComponent<Image>()->SetColor(Color::Black());
  GameObject* mask = MakeObject("Mask", Root, {0, 0, 300, 1920});
  mask->AddComponent<RectMask2D>();
  MakeImage("Blue", mask, 0, {100, 100, 400, 200})->GetComponent<Image>()->SetColor({0, 0, 1, 1});
  GameObject* top = MakeObject("Top", Root, {0, 0, 1080, 1920});
  MakeCanvas(top, true, 5);
  MakeImage("Red", top, 0, {150, 150, 100, 100})->GetComponent<Image>()->SetColor({1, 0, 0, 1});
  top->SetAsFirstSibling();  // below in the hierarchy, above by its sorting order
  GameObject* faded = MakeImage("White", Root, 0, {600, 1000, 200, 200});
  faded->GetComponent<Image>()->SetColor(Color::White());
  faded->AddComponent<CanvasGroup>()->Alpha = 0.5f;
  Frame();

  UiSystem& ui = rt.Service<UiSystem>();
  CanvasCamera cam = ui.MainCamera();
  ASSERT_FLOAT_EQ(cam.ScaleFactor, 0.5f);
  ui.Draw(renderer->BeginFrame(Renderer::CanvasCamera(cam.ScaleFactor, 960), Color::Black()));
  renderer->EndFrame();
  PixelImage img = renderer->ReadPixels();
  auto at = [&](Vec2 world) {
    Vec2 p = cam.WorldToScreen(world);
    return img.At(static_cast<int>(p.X), static_cast<int>(p.Y));
  };
  EXPECT_TRUE(Is(at({120, 120}), 0, 0, 255)) << "blue inside the mask";
  EXPECT_TRUE(Is(at({400, 200}), 0, 0, 0)) << "blue clipped outside the mask";
  EXPECT_TRUE(Is(at({200, 200}), 255, 0, 0)) << "the override canvas draws on top";
  EXPECT_TRUE(Is(at({700, 1100}), 128, 128, 128, 4)) << "half-transparent white over black";
  EXPECT_TRUE(Is(at({700, 1300}), 0, 0, 0));
}

}  // namespace
}  // namespace ui_test
