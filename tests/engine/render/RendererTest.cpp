// Headless frames through SDL's OpenGL renderer: quads where the canvas camera puts them (y up),
// textures the right way round, blending, clips, batching, post effects, read-back and screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "engine/render/QuadScene.h"
#include "TestFont.h"

using namespace engine;

namespace {

constexpr int W = 200, H = 100;
constexpr Color Black{0, 0, 0, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
const Rect Uv{0, 0, 1, 1};

bool Is(PixelImage::Rgba p, int r, int g, int b, int tolerance = 2) {
  return std::abs(p.R - r) <= tolerance && std::abs(p.G - g) <= tolerance && std::abs(p.B - b) <= tolerance;
}

std::shared_ptr<Texture> Checker2x2() {
  // Top-left red, top-right green, bottom-left blue, bottom-right white.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, px + y * 8, 8);
  return std::make_shared<Texture>(s);
}

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::SetConsoleEnabled(false);
    Shared = Renderer::CreateHeadless(W, H).release();
    quadscene::PastFirstFrame(Shared);
  }
  static void TearDownTestSuite() {
    delete Shared;
    Shared = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(Shared, nullptr) << "no headless renderer";
    Shared->Resize(W, H);
  }
  // Draws one frame with `draw` (camera at `scale`) and reads it back.
  template <class F>
  PixelImage Frame(F draw, const PostSettings& post = {}, float scale = 1) {
    DrawContext& ctx = Shared->BeginFrame(Renderer::CanvasCamera(scale, Shared->OutputHeight()), Black);
    draw(ctx);
    Shared->EndFrame(post);
    Shared->Present();
    return Shared->ReadPixels();
  }
  static Renderer* Shared;
};
Renderer* RendererTest::Shared = nullptr;

TEST_F(RendererTest, RunsOnOpenGl) {
  EXPECT_FALSE(Shared->IsSoftware()) << Shared->BackendName();
  EXPECT_EQ(Shared->BackendName().rfind("opengl", 0), 0u) << Shared->BackendName();
  EXPECT_EQ(Shared->OutputWidth(), W);
  EXPECT_EQ(Shared->OutputHeight(), H);
}

TEST_F(RendererTest, QuadLandsWhereTheCanvasCameraPutsIt) {
  struct Case {
    float Scale;
    Rect World;
    int X0, X1, Top, Bottom;  // expected pixel columns [X0, X1) and rows [Top, Bottom) from the top
  };
  const Case cases[] = {
      {1, {10, 10, 30, 20}, 10, 40, 70, 90},   // y up: 10 above the bottom edge is row 90
      {2, {10, 10, 30, 20}, 20, 80, 40, 80},
      {1, {150, 60, 50, 40}, 150, 200, 0, 40},  // touching the top-right corner
  };
  for (const Case& c : cases) {
    PixelImage img = Frame([&](DrawContext& ctx) { ctx.DrawQuad(nullptr, Mat3::Identity(), c.World, Uv, Red); },
                           {}, c.Scale);
    ASSERT_EQ(img.Width, W);
    for (int y = 0; y < H; y += 1)
      for (int x = 0; x < W; x += 1) {
        const bool inside = x >= c.X0 && x < c.X1 && y >= c.Top && y < c.Bottom;
        ASSERT_TRUE(Is(img.At(x, y), inside ? 255 : 0, 0, 0)) << "scale " << c.Scale << " at " << x << "," << y;
      }
  }
}

TEST_F(RendererTest, TexturesAreUprightAndColoursBlend) {
  auto checker = Checker2x2();
  checker->SetKeepPixels(true);
  PixelImage img = Frame([&](DrawContext& ctx) {
    ctx.DrawQuad(checker.get(), Mat3::Identity(), {0, 0, 100, 100}, Uv, Color::White());
    // Half-transparent blue over the black right half.
    ctx.DrawQuad(nullptr, Mat3::Identity(), {150, 0, 50, 100}, Uv, {0, 0, 1, 0.5f});
  });
  EXPECT_TRUE(Is(img.At(10, 10), 255, 0, 0)) << "top-left texel at the top-left";
  EXPECT_TRUE(Is(img.At(90, 10), 0, 255, 0));
  EXPECT_TRUE(Is(img.At(10, 90), 0, 0, 255));
  EXPECT_TRUE(Is(img.At(90, 90), 255, 255, 255));
  EXPECT_TRUE(Is(img.At(175, 50), 0, 0, 128, 3));
  EXPECT_TRUE(checker->Surface()) << "kept pixels stay on the CPU";

  auto dropped = Checker2x2();
  Frame([&](DrawContext& ctx) { ctx.DrawQuad(dropped.get(), Mat3::Identity(), {0, 0, 10, 10}, Uv, Color::White()); });
  EXPECT_EQ(dropped->Surface(), nullptr) << "pixels are freed once uploaded";
  EXPECT_EQ(dropped->Width(), 2);
}

TEST_F(RendererTest, ClipRectsNarrowAndNest) {
  PixelImage img = Frame([&](DrawContext& ctx) {
    ctx.PushClip({20, 20, 100, 60});
    ctx.PushClip({60, 0, 200, 40});  // intersected: x 60..120, y 20..40
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, 200, 100}, Uv, Red);
    ctx.PopClip();
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 70, 200, 30}, Uv, Blue);  // y 70..100, clipped to 70..80
    ctx.PushClip({0, 0, 0, 0});
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, 200, 100}, Uv, Color::White());  // clipped away
    ctx.PopClip();
    ctx.PopClip();
  });
  // World y 20..40 is rows 60..80; y 70..80 is rows 20..30.
  EXPECT_TRUE(Is(img.At(60, 60), 255, 0, 0));
  EXPECT_TRUE(Is(img.At(119, 79), 255, 0, 0));
  EXPECT_TRUE(Is(img.At(59, 70), 0, 0, 0));
  EXPECT_TRUE(Is(img.At(120, 70), 0, 0, 0));
  EXPECT_TRUE(Is(img.At(80, 59), 0, 0, 0));
  EXPECT_TRUE(Is(img.At(30, 25), 0, 0, 255));
  EXPECT_TRUE(Is(img.At(119, 20), 0, 0, 255));
  EXPECT_TRUE(Is(img.At(30, 19), 0, 0, 0)) << "outside the outer clip";
  EXPECT_TRUE(Is(img.At(10, 25), 0, 0, 0)) << "outside the outer clip";
}

TEST_F(RendererTest, BatchesConsecutiveTrianglesOfOneTexture) {
  auto a = Checker2x2(), b = Checker2x2();
  struct Case {
    const char* Name;
    std::vector<int> Textures;  // 0 = a, 1 = b, -1 = plain colour
    bool ClipInMiddle;
    int Calls;
  };
  const Case cases[] = {
      {"one texture", {0, 0, 0, 0, 0, 0}, false, 1},
      {"alternating", {0, 1, 0, 1}, false, 4},
      {"runs", {0, 0, 1, 1, -1, -1}, false, 3},
      {"a clip splits a run", {0, 0, 0, 0}, true, 2},
  };
  for (const Case& c : cases) {
    Frame([&](DrawContext& ctx) {
      for (size_t i = 0; i < c.Textures.size(); ++i) {
        if (c.ClipInMiddle && i == c.Textures.size() / 2) ctx.PushClip({0, 0, 100, 100});
        Texture* t = c.Textures[i] == 0 ? a.get() : c.Textures[i] == 1 ? b.get() : nullptr;
        ctx.DrawQuad(t, Mat3::Identity(), {float(i) * 10, 0, 10, 10}, Uv, Color::White());
      }
      if (c.ClipInMiddle) ctx.PopClip();
    });
    EXPECT_EQ(Shared->LastFrameStats().DrawCalls, c.Calls) << c.Name;
    EXPECT_EQ(Shared->LastFrameStats().Triangles, int(c.Textures.size()) * 2) << c.Name;
  }
}

// A frame with a white vertical bar left of the centre and a red dot near the top-right corner.
void Scene(DrawContext& ctx) {
  ctx.DrawQuad(nullptr, Mat3::Identity(), {40, 0, 20, 100}, Uv, Color::White());
  ctx.DrawQuad(nullptr, Mat3::Identity(), {150, 70, 6, 6}, Uv, Red);
}

TEST_F(RendererTest, PostEffectsChangeThePictureOnlyWhenOn) {
  const PixelImage plain = Frame(Scene);
  PostSettings off;
  off.VignetteColor = {1, 0, 0, 1};  // a colour alone switches nothing on
  EXPECT_EQ(Frame(Scene, off).Bytes, plain.Bytes);

  PostSettings ca;
  ca.ChromaticAberration = 1;
  const PixelImage aberrated = Frame(Scene, ca);
  EXPECT_NE(aberrated.Bytes, plain.Bytes);
  // Left of the centre the red picture lies further out (left) than blue: the bar's left edge turns red.
  const int fringeX = 40 - 1;
  EXPECT_TRUE(Is(plain.At(fringeX, 50), 0, 0, 0));
  EXPECT_GT(aberrated.At(fringeX, 50).R, 100);
  EXPECT_LT(aberrated.At(fringeX, 50).B, 30);
  EXPECT_TRUE(Is(aberrated.At(100, 50), 0, 0, 0)) << "the centre does not move";

  PostSettings lens;
  lens.LensDistortion = 60;
  const PixelImage distorted = Frame(Scene, lens);
  // The dot moves outwards, where the lens grid puts its centre.
  const Vec2 moved = post::Distort({153, 27}, W, H, 60);
  EXPECT_GT(moved.X, 155);
  EXPECT_TRUE(Is(distorted.At(int(moved.X), int(moved.Y)), 255, 0, 0, 40));
  EXPECT_TRUE(Is(distorted.At(153, 27), 0, 0, 0, 40)) << "nothing left where it was";

  PostSettings vignette;
  vignette.Vignette = 1;
  vignette.VignetteColor = Black;
  const PixelImage dimmed = Frame([](DrawContext& ctx) {
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, W, H}, Uv, Color::White());
  }, vignette);
  EXPECT_GT(dimmed.At(100, 50).R, 240) << "the centre stays bright";
  EXPECT_LT(dimmed.At(1, 1).R, 60) << "the corners go dark";
  EXPECT_LT(dimmed.At(2, 50).R, dimmed.At(50, 50).R);
}

// A 2 × 2 picture: `alpha` in its last texel, the others opaque.
std::shared_ptr<Texture> Picture(uint8_t alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, alpha};
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, px + y * 8, 8);
  return std::make_shared<Texture>(s);
}

// A 3 × 3 picture of one RGBA colour.
std::shared_ptr<Texture> Solid(std::array<uint8_t, 4> rgba) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, rgba.data(), 4);
  return std::make_shared<Texture>(s);
}

TEST(TextureOpacityTest, KnowsAPictureWithNothingToBlend) {
  EXPECT_TRUE(Picture(255)->Opaque());
  EXPECT_FALSE(Picture(254)->Opaque()) << "one texel short of opaque";
  EXPECT_TRUE(std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 24, SDL_PIXELFORMAT_RGB24))->Opaque())
      << "no alpha channel";
  SDL_Surface* keyed = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_SetColorKey(keyed, SDL_TRUE, 0);  // every pixel is index 0: all see-through
  EXPECT_FALSE(std::make_shared<Texture>(keyed)->Opaque()) << "a colour key cuts holes";
  EXPECT_FALSE(Texture(nullptr).Opaque());

  EXPECT_FALSE(Picture(255)->Solid());
  const auto white = Solid({255, 255, 255, 255});
  EXPECT_TRUE(white->Solid());
  const Color c = Solid({255, 0, 51, 102})->SolidColor();
  EXPECT_FLOAT_EQ(c.R, 1);
  EXPECT_FLOAT_EQ(c.G, 0);
  EXPECT_FLOAT_EQ(c.B, 0.2f);
  EXPECT_FLOAT_EQ(c.A, 0.4f);
}

TEST_F(RendererTest, OpaqueDrawsSkipBlendingAndLookTheSame) {
  auto opaque = Picture(255), cutOut = Picture(0), white = Solid({255, 255, 255, 255}), red = Solid({255, 0, 0, 128});
  struct Case {
    const char* Name;
    Texture* Tex;
    float Alpha;           // of the vertex colour
    bool Blended;
    int Calls;
    int R, G, B;           // expected at the top-left texel's pixel, over blue
  };
  const Case cases[] = {
      {"opaque picture", opaque.get(), 1, false, 3, 255, 0, 0},
      {"opaque picture, faded", opaque.get(), 0.5f, true, 3, 128, 0, 128},
      {"picture with a hole", cutOut.get(), 1, true, 3, 255, 0, 0},
      {"plain colour", nullptr, 1, false, 2, 255, 255, 255},  // joins the opaque blue before it
      {"plain colour, faded", nullptr, 0.5f, true, 3, 128, 128, 255},
      // A picture of one colour draws as that colour: it joins the plain triangles' batch.
      {"one-colour picture", white.get(), 1, false, 2, 255, 255, 255},
      {"one-colour picture, half see-through", red.get(), 1, true, 3, 128, 0, 127},
  };
  // Batches and blending alone: with the savings on, what the later draws overwrite would not be drawn.
  Shared->SetFillSavings(false);
  for (const Case& c : cases) {
    const PixelImage img = Frame([&](DrawContext& ctx) {
      // One row short of the frame each: over the whole frame they would be a dim (drawn from a cached
      // picture) and an opaque cover (hiding what lies below), and batch no more.
      ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, W, H - 1}, Uv, {0, 0, 1, 0.5f});  // blended: blue over black
      ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, W, H - 1}, Uv, Blue);
      ctx.DrawQuad(c.Tex, Mat3::Identity(), {0, 0, 100, 100}, Uv, {1, 1, 1, c.Alpha});
    });
    const BatchStats& stats = Shared->LastFrameStats();
    EXPECT_EQ(stats.DrawCalls, c.Calls) << c.Name << ": a change of blending ends a batch";
    EXPECT_EQ(stats.OpaqueTriangles, c.Blended ? 2 : 4) << c.Name;
    EXPECT_TRUE(Is(img.At(10, 10), c.R, c.G, c.B, 3)) << c.Name;
    if (c.Tex == cutOut.get()) {
      EXPECT_TRUE(Is(img.At(90, 90), 0, 0, 255, 3)) << c.Name << ": the hole shows what is below";
    }
  }
  Shared->SetFillSavings(true);
}

// What the frame looks like under a black vignette drawn as its own pass over `frame`: every pixel
// darkened by the vignette's cover at its centre.
PixelImage DarkenedByVignette(PixelImage frame, float intensity) {
  for (int y = 0; y < frame.Height; ++y)
    for (int x = 0; x < frame.Width; ++x) {
      const float keep = 1 - post::VignetteCover({x + 0.5f, y + 0.5f}, frame.Width, frame.Height, intensity);
      uint8_t* p = &frame.Bytes[(static_cast<size_t>(y) * frame.Width + x) * 4];
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(p[i] * keep));
    }
  return frame;
}

TEST_F(RendererTest, VignetteOnTheFrameMeshMatchesASeparatePass) {
  auto checker = Checker2x2();
  const auto busy = [&](DrawContext& ctx) {
    ctx.DrawQuad(checker.get(), Mat3::Identity(), {0, 0, W, H}, Uv, {1, 1, 1, 0.8f});
    Scene(ctx);
  };
  struct Case {
    const char* Name;
    float Aberration, Lens, Vignette;
  };
  const Case cases[] = {
      {"vignette alone", 0, 0, 0.6f},
      {"with the lens", 0, 30, 1},
      {"all three, as a hit", 1, 20, 0.4f},
      {"pinched lens", 0.5f, -40, 0.8f},
  };
  for (const Case& c : cases) {
    PostSettings without;
    without.ChromaticAberration = c.Aberration;
    without.LensDistortion = c.Lens;
    PostSettings with = without;
    with.Vignette = c.Vignette;
    const PixelImage expected = DarkenedByVignette(Frame(busy, without), c.Vignette);
    const PixelImage got = Frame(busy, with);
    ASSERT_EQ(got.Bytes.size(), expected.Bytes.size());
    int worst = 0;
    double sum = 0;
    for (size_t i = 0; i < got.Bytes.size(); ++i) {
      if (i % 4 == 3) continue;
      const int d = std::abs(got.Bytes[i] - expected.Bytes[i]);
      worst = std::max(worst, d);
      sum += d;
    }
    EXPECT_LE(worst, 12) << c.Name;
    EXPECT_LT(sum / (got.Bytes.size() * 3 / 4), 1.0) << c.Name;
  }

  // A vignette of another colour is not a darkening: it still tints the edges towards its colour.
  PostSettings white;
  white.Vignette = 1;
  white.VignetteColor = Color::White();
  const PixelImage lit = Frame([](DrawContext& ctx) { ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, W, H}, Uv, Black); }, white);
  EXPECT_GT(lit.At(1, 1).R, 190) << "the corners go white";
  EXPECT_LT(lit.At(100, 50).R, 15) << "the centre stays black";
}

// Differences between two frames: the mean over every colour value, and the share of values apart by
// more than a tenth of the range (an edge landing a pixel off).
struct FrameDifference {
  double Mean = 0, Far = 0;
};
FrameDifference Compare(const PixelImage& a, const PixelImage& b) {
  FrameDifference d;
  size_t n = 0;
  for (size_t i = 0; i < a.Bytes.size() && i < b.Bytes.size(); ++i) {
    if (i % 4 == 3) continue;
    const int diff = std::abs(a.Bytes[i] - b.Bytes[i]);
    d.Mean += diff;
    d.Far += diff > 25;
    ++n;
  }
  if (n) {
    d.Mean /= n;
    d.Far /= n;
  }
  return d;
}

TEST_F(RendererTest, ShaderPassDrawsWhatTheMeshesDraw) {
  auto checker = Checker2x2();
  // Hard edges everywhere, where a channel or a lens put a pixel wrong shows at once.
  const auto busy = [&](DrawContext& ctx) {
    for (int y = 0; y < H; y += 20)
      for (int x = 0; x < W; x += 20) ctx.DrawQuad(checker.get(), Mat3::Identity(), {float(x), float(y), 20, 20}, Uv, Color::White());
    Scene(ctx);
  };
  struct Case {
    const char* Name;
    float Aberration, Lens, Vignette;
    Color VignetteColor;
    bool Shader;  // a pinching lens leaves a black border: drawn by the meshes
  };
  const Case cases[] = {
      {"aberration alone", 1, 0, 0, Black, true},
      {"a hit: all three", 1, 20, 0.4f, Black, true},
      {"strong lens", 0.5f, 100, 0, Black, true},
      {"pinched lens", 0.7f, -60, 0, Black, false},
      {"white vignette on top", 1, 20, 0.8f, Color::White(), true},
  };
  for (const Case& c : cases) {
    PostSettings post;
    post.ChromaticAberration = c.Aberration;
    post.LensDistortion = c.Lens;
    post.Vignette = c.Vignette;
    post.VignetteColor = c.VignetteColor;
    Shared->SetPostShader(false);
    const PixelImage meshes = Frame(busy, post);
    EXPECT_FALSE(Shared->PostShaderUsed()) << c.Name;
    Shared->SetPostShader(true);
    const PixelImage shader = Frame(busy, post);
    EXPECT_EQ(Shared->PostShaderUsed(), c.Shader) << c.Name << ": desktop GL runs the shader pass";
    const FrameDifference d = Compare(meshes, shader);
    EXPECT_LT(d.Mean, 2.0) << c.Name;
    EXPECT_LT(d.Far, 0.01) << c.Name;
    // The effects really are on: the plain frame differs by far more.
    EXPECT_GT(Compare(Frame(busy), shader).Far, 5 * d.Far + 0.01) << c.Name;
  }
}

TEST_F(RendererTest, ResizesTheHeadlessOutput) {
  ASSERT_TRUE(Shared->Resize(120, 240));
  PixelImage img = Frame([](DrawContext& ctx) { ctx.DrawQuad(nullptr, Mat3::Identity(), {100, 0, 20, 20}, Uv, Red); });
  EXPECT_EQ(img.Width, 120);
  EXPECT_EQ(img.Height, 240);
  EXPECT_TRUE(Is(img.At(110, 230), 255, 0, 0));
  EXPECT_TRUE(Is(img.At(90, 230), 0, 0, 0));
  EXPECT_FALSE(Shared->Resize(0, 10));
}

TEST_F(RendererTest, SavesTheLastFrameAsPng) {
  const PixelImage img = Frame(Scene);
  const auto path = std::filesystem::temp_directory_path() / "jx_render_screenshot.png";
  std::filesystem::remove(path);
  ASSERT_TRUE(Shared->SaveScreenshot(path.string()));
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, W);
  EXPECT_EQ(rgba->h, H);
  const auto* red = static_cast<const uint8_t*>(rgba->pixels) + 27 * rgba->pitch + 153 * 4;
  EXPECT_TRUE(Is({red[0], red[1], red[2], red[3]}, 255, 0, 0));
  EXPECT_TRUE(Is(img.At(153, 27), 255, 0, 0));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(path);
  EXPECT_FALSE(Shared->SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST_F(RendererTest, DrawsRasterisedText) {
  TextService text;
  TextStyle style;
  style.Font = render_test::CjkFont();
  style.Size = 40;
  style.TextColor = Red;
  style.Alignment = TextAnchor::MiddleCenter;
  const TextImage block = text.Render("剑", style, {W, H}, 1);
  ASSERT_TRUE(block.Tex);
  PixelImage img = Frame([&](DrawContext& ctx) {
    ctx.DrawQuad(block.Tex.get(), Mat3::Identity(), block.Local, Uv, Color::White());
  });
  int red = 0, outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (img.At(x, y).R > 200) (x >= 75 && x < 125 && y >= 25 && y < 75 ? red : outside) += 1;
  EXPECT_GT(red, 100) << "the glyph shows around the centre";
  EXPECT_EQ(outside, 0);
}

TEST(RendererLifetimeTest, TexturesOutliveTheirRenderer) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto kept = Checker2x2();
  kept->SetKeepPixels(true);
  auto freed = Checker2x2();
  for (int round = 0; round < 2; ++round) {
    auto r = Renderer::CreateHeadless(16, 16);
    ASSERT_TRUE(r);
    DrawContext& ctx = r->BeginFrame(Renderer::CanvasCamera(1, 16), Black);
    ctx.DrawQuad(kept.get(), Mat3::Identity(), {0, 0, 16, 16}, Uv, Color::White());
    ctx.DrawQuad(freed.get(), Mat3::Identity(), {0, 0, 8, 8}, Uv, Color::White());
    r->EndFrame();
    EXPECT_TRUE(Is(r->ReadPixels().At(12, 2), 0, 255, 0)) << "kept pixels upload again to a new renderer";
  }
  EXPECT_TRUE(freed->Lost()) << "its GPU copy went with the first renderer";
}

}  // namespace

namespace {
// The window backend, on the offscreen driver's window: its back buffer is not kept after Present, so
// read-back composes the last frame again.
TEST(RendererWindowTest, ReadsBackAfterPresent) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto r = Renderer::CreateWindowed("test", 64, 32);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->OutputWidth(), 64);
  PostSettings hit;
  hit.ChromaticAberration = 1;
  hit.LensDistortion = 10;
  // The window's back buffer runs bottom-up: composed plainly or through the effects, the picture
  // stays the right way up.
  for (const PostSettings& post : {PostSettings{}, hit}) {
    DrawContext& ctx = r->BeginFrame(Renderer::CanvasCamera(1, 32), Black);
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 0, 32, 16}, Uv, Red);
    r->EndFrame(post);
    r->Present();
    const PixelImage img = r->ReadPixels();
    EXPECT_EQ(r->PostShaderUsed(), post.Any()) << "the aberration goes through the shader pass";
    EXPECT_TRUE(Is(img.At(12, 26), 255, 0, 0, 20)) << post.Any();
    EXPECT_TRUE(Is(img.At(40, 5), 0, 0, 0)) << post.Any();
    EXPECT_TRUE(Is(img.At(12, 5), 0, 0, 0)) << post.Any();
  }
}

// A scroll in a window: frames that change everything go straight onto the back buffer, past the
// frame target; reading one back after Present must still give that frame, not the target's older one.
TEST(RendererWindowTest, ReadsBackAFrameDrawnPastTheFrameTarget) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto r = Renderer::CreateWindowed("test", 64, 32);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->PartialRedraw());
  // The red band scrolls down a row at a time over a frame-filling blue picture that moves with it.
  const auto frame = [&](int row) {
    DrawContext& ctx = r->BeginFrame(Renderer::CanvasCamera(1, 32), Black);
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, static_cast<float>(-row), 64, 40}, Uv, {0, 0, 1, 1});
    ctx.DrawQuad(nullptr, Mat3::Identity(), {0, static_cast<float>(20 - row), 64, 4}, Uv, Red);
    r->EndFrame();
    r->Present();
  };
  for (int row = 0; row < 6; ++row) frame(row);
  // World y runs up: the band of the last frame covers world rows 15..18, image rows 13..16.
  const PixelImage img = r->ReadPixels();
  EXPECT_TRUE(Is(img.At(30, 14), 255, 0, 0)) << "the last frame's band";
  EXPECT_TRUE(Is(img.At(30, 9), 0, 0, 255)) << "where the first frames' band was";
  // Standing still, then a small change: the target is brought up to date and read back again.
  frame(5);
  DrawContext& ctx = r->BeginFrame(Renderer::CanvasCamera(1, 32), Black);
  ctx.DrawQuad(nullptr, Mat3::Identity(), {0, -5, 64, 40}, Uv, {0, 0, 1, 1});
  ctx.DrawQuad(nullptr, Mat3::Identity(), {0, 15, 64, 4}, Uv, Red);
  ctx.DrawQuad(nullptr, Mat3::Identity(), {2, 2, 4, 4}, Uv, {0, 1, 0, 1});
  r->EndFrame();
  r->Present();
  const PixelImage after = r->ReadPixels();
  EXPECT_TRUE(Is(after.At(30, 14), 255, 0, 0));
  EXPECT_TRUE(Is(after.At(3, 28), 0, 255, 0)) << "the small change";
  EXPECT_TRUE(Is(after.At(30, 9), 0, 0, 255));
}
}  // namespace
