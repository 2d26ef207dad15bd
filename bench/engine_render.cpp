// One headless 540 × 960 frame through the OpenGL renderer (llvmpipe without a GPU): a background,
// nine-sliced panels, ~150 blended textured quads in all, a dozen Chinese text blocks; then the same
// frame with every post effect on, and the cost of laying out and rasterising a text block.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

using namespace engine;

namespace {

constexpr int Width = 540, Height = 960;
// 540 / 1080 = 0.5, so the scene can be laid out in 1080 × 1920 canvas units and still fill 540 ×
// 960 pixels.
constexpr float Scale = Width / 1080.0f;  // the canvas scaler at this size

// A square texture of one colour whose alpha fades outwards from the centre, so that drawing it
// needs real blending.
std::shared_ptr<Texture> SoftDisc(int size, Color tint) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Takes the pixel's centre to the range -1 to 1, hence the half added: without it the disc
      // would sit slightly off centre.
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      // Fully opaque up to a distance of 0.2, half at 0.7 and still 0.2 at the middle of an edge;
      // the corners, about 1.41 away, would go negative and are clamped to 0.
      const float a = std::clamp(1.2f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Rows are stepped by the surface's pitch, since SDL may pad them beyond size * 4 bytes.
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = tint.R8();
      p[1] = tint.G8();
      p[2] = tint.B8();
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return std::make_shared<Texture>(s);
}

std::shared_ptr<const FontData> LoadFont() {
  auto data = std::make_shared<FontData>();
  data->Name = "NotoSansCJK-Regular";
  std::ifstream in("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", std::ios::binary);
  data->Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return data;
}

// DrawScene reads entries 0 to 11, so at least twelve must stay here. They mix plain text with
// colour, bold and size tags and a line break.
const char* const Texts[] = {
    "<color=#FFD700>剑修</color>·第三层",     "灵石 1280",          "<b>出战</b>",
    "剑意凝聚，下一张剑牌伤害翻倍。",         "生命 56/80",         "回合 3",
    "<color=#FF6060>敌方</color>蓄力：12",    "抽牌堆 18",          "弃牌堆 4",
    "<size=48>青锋剑</size>\n造成 8 点伤害",  "护体 +6",            "点击继续",
};

class Fixture {
 public:
  Fixture() {
    // Must come before the renderer is created to have an effect; the final 0 leaves a driver
    // already chosen in the environment alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::SetConsoleEnabled(false);
    RendererPtr = Renderer::CreateHeadless(Width, Height);
    for (Color c : {Color{1, 0.8f, 0.4f}, Color{0.4f, 0.8f, 1}, Color{1, 1, 1}, Color{0.7f, 1, 0.6f}})
      Discs.push_back(SoftDisc(128, c));
    Panel.Tex = SoftDisc(96, {0.2f, 0.2f, 0.3f});
    Panel.PixelRect = {0, 0, 96, 96};
    // Borders of 24 on a 96-pixel picture leave a middle of 48 to stretch.
    Panel.BorderLeft = Panel.BorderRight = Panel.BorderTop = Panel.BorderBottom = 24;
    Background = SoftDisc(64, {0.1f, 0.12f, 0.2f});
    Style.Font = LoadFont();
    Style.Size = 40;
    Style.Alignment = TextAnchor::MiddleCenter;
    Style.Shadow = true;
  }

  // Opens a frame and fills it but does not end it: the caller follows with EndFrame, Present and
  // Finish, in that order.
  void DrawScene() {
    DrawContext& ctx = RendererPtr->BeginFrame(Renderer::CanvasCamera(Scale, Height), {0.05f, 0.05f, 0.08f});
    const Rect full{0, 0, 1, 1};
    ctx.DrawQuad(Background.get(), Mat3::Identity(), {0, 0, 1080, 1920}, full, Color::White());
    for (int i = 0; i < 10; ++i)
      ctx.DrawSprite(Panel, Mat3::Translate({60, 120.0f + i * 170}), {0, 0, 960, 150}, {1, 1, 1, 0.9f}, true, 0.5f);
    // 139 icons in runs of one texture, as sibling cells of a list draw.
    for (int i = 0; i < 139; ++i) {
      // Twelve to a row, tilted between -15 and 14 degrees. Icon 31 is column 7, row 2: x = 90 +
      // 574 = 664, y = 150 + 280 = 430, angle 527 % 30 - 15 = 2. At 160 wide and 82 apart,
      // neighbours overlap and blend.
      const Mat3 world = Mat3::Trs({90.0f + (i % 12) * 82, 150.0f + (i / 12) * 140}, (i * 17) % 30 - 15.0f, {1, 1});
      ctx.DrawQuad(Discs[(i / 12) % Discs.size()].get(), world, {-80, -80, 160, 160}, full, {1, 1, 1, 0.85f});
    }
    for (int i = 0; i < 12; ++i) {
      const Vec2 rectSize{900, 140};
      const TextImage block = Text.Render(Texts[i], Style, rectSize, Scale);
      if (block.Tex) ctx.DrawQuad(block.Tex.get(), Mat3::Translate({90, 125.0f + i * 150}), block.Local, full, Color::White());
    }
  }

  // Waits until llvmpipe has really drawn the frame: reading a pixel back cannot finish earlier.
  void Finish() {
    uint32_t pixel;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(RendererPtr->Sdl(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  }

  // Declared first so that it is destroyed last, after the textures and the text service below.
  std::unique_ptr<Renderer> RendererPtr;
  std::vector<std::shared_ptr<Texture>> Discs;
  Sprite Panel;
  std::shared_ptr<Texture> Background;
  TextService Text;
  TextStyle Style;
};

// Built on the first call and shared by the benchmarks after that, so textures and cached text
// carry over from one to the next. Callers fetch it before their timed loop, which keeps the
// set-up out of the results.
Fixture& Get() {
  static Fixture fixture;
  return fixture;
}

void Frame(benchmark::State& state, const PostSettings& post) {
  Fixture& f = Get();
  if (!f.RendererPtr) {
    state.SkipWithError("no headless renderer");
    return;
  }
  state.SetLabel(f.RendererPtr->BackendName());
  for (auto _ : state) {
    f.DrawScene();
    f.RendererPtr->EndFrame(post);
    f.RendererPtr->Present();
    f.Finish();
  }
  // The counts of the last frame stand for the whole run, as the same scene is drawn each time.
  state.counters["draw_calls"] = f.RendererPtr->LastFrameStats().DrawCalls;
  state.counters["triangles"] = f.RendererPtr->LastFrameStats().Triangles;
}

void BM_Frame540x960(benchmark::State& state) { Frame(state, {}); }
void BM_Frame540x960AllPostEffects(benchmark::State& state) {
  PostSettings post;
  post.ChromaticAberration = 0.6f;
  post.LensDistortion = 20;
  post.Vignette = 0.35f;
  Frame(state, post);
}

void BM_RasteriseUncachedTextBlock(benchmark::State& state) {
  Fixture& f = Get();
  int n = 0;
  for (auto _ : state) {
    // A new number each time, as a damage counter would show: never in the cache.
    const TextImage block = f.Text.Render("剑意凝聚，造成 " + std::to_string(++n) + " 点伤害。", f.Style, {900, 140}, Scale);
    benchmark::DoNotOptimize(block.Tex);
  }
}

void BM_LayoutTextBlock(benchmark::State& state) {
  Fixture& f = Get();
  int n = 0;
  // With 1 the text stays the same on each pass; with 0 its number counts up. The string is built
  // inside the timing in both cases, so the gap between the two comes mainly from the layout.
  const bool cached = state.range(0) != 0;
  for (auto _ : state) {
    const std::string text = "<color=#FFD700>剑意</color>凝聚，下一张剑牌造成 " + std::to_string(cached ? 8 : ++n) + " 点伤害，并获得护体。";
    benchmark::DoNotOptimize(f.Text.Layout(text, f.Style, 600).Lines.size());
  }
  state.SetLabel(cached ? "cached" : "new text each time");
}

// At least two seconds of frames, as one frame takes long enough that a short run would average
// only a few.
BENCHMARK(BM_Frame540x960)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Frame540x960AllPostEffects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RasteriseUncachedTextBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutTextBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
