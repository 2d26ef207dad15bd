// The renderer started on its own thread: the application runs before it is there, draws its first
// frame (texts set while the driver starts) the same as any later one, and closes cleanly whether or
// not it ever drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Canvas.h"

namespace {

engine::AppOptions Headless() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::log::SetConsoleEnabled(false);
  engine::AppOptions o;
  o.Headless = true;
  o.Width = 270;
  o.Height = 480;
  return o;
}

std::shared_ptr<const engine::FontData> Font() {
  auto data = std::make_shared<engine::FontData>();
  data->Name = "NotoSansCJK-Regular";
  std::ifstream in("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", std::ios::binary);
  data->Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return data;
}

TEST(RendererStart, AnApplicationClosedBeforeItsRendererWasTakenShutsDownAndTheNextStarts) {
  // Each closes while (or just after) its renderer starts; the next must find SDL and the driver sound.
  for (int i = 0; i < 3; ++i) {
    engine::Application app(Headless());
    EXPECT_EQ(app.GetRuntime().Service<engine::Screen>().Width, 270) << "the screen has the size asked for at once";
  }
  engine::Application app(Headless());
  ASSERT_NE(app.GetRenderer(), nullptr);
  EXPECT_EQ(app.GetRenderer()->OutputWidth(), 270);
}

TEST(RendererStart, TheFirstFrameDrawnWhileTheRendererStartsEqualsTheNext) {
  auto font = Font();
  ASSERT_FALSE(font->Bytes.empty());
  engine::Application app(Headless());
  engine::Runtime& rt = app.GetRuntime();
  engine::GameObject* root = rt.GetScene().CreateObject("Root");
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();
  const auto stretch = [](engine::GameObject* o) {
    o->Transform().SetAnchors({0, 0}, {1, 1});
    o->Transform().SetSizeDelta({0, 0});
  };
  engine::GameObject* back = rt.GetScene().CreateObject("Back", root);
  stretch(back);
  back->AddComponent<engine::Image>()->SetColor(engine::Color::FromRgb(0x203040));
  engine::GameObject* label = rt.GetScene().CreateObject("Label", root);
  stretch(label);
  auto* text = label->AddComponent<engine::Text>();
  text->Style.Font = font;
  text->Style.Size = 120;
  text->Style.Alignment = engine::TextAnchor::MiddleCenter;
  text->SetText("剑修");

  app.RenderFrame();  // the renderer is still starting: the texts are set first, then it is taken
  const engine::PixelImage first = app.GetRenderer()->ReadPixels();
  const size_t cached = rt.Service<engine::TextService>().CachedBlocks();
  app.RenderFrame();
  const engine::PixelImage second = app.GetRenderer()->ReadPixels();
  ASSERT_EQ(first.Width, 270);
  ASSERT_EQ(first.Bytes.size(), second.Bytes.size());
  EXPECT_TRUE(first.Bytes == second.Bytes);
  EXPECT_EQ(rt.Service<engine::TextService>().CachedBlocks(), cached) << "the text was set once, not per density";
  int lit = 0;  // the label's strokes, lighter than the background
  for (int y = 0; y < first.Height; ++y)
    for (int x = 0; x < first.Width; ++x) lit += first.At(x, y).R > 0x90;
  EXPECT_GT(lit, 200) << "the label was drawn";
}

}  // namespace
