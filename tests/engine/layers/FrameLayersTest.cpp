// The layers of a frame on the headless OpenGL renderer: what an opaque draw over the whole frame hides
// is not drawn, and what lies under a full-frame dim is drawn once into a picture of its own and kept
// while it stays the same. Either way every frame must have the pixels of the same frame drawn whole,
// every draw in order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Renderer.h"
#include "engine/render/QuadScene.h"

using namespace engine;
using quadscene::Pattern;
using quadscene::Quad;
using quadscene::Scene;

namespace {

// Checks that the renderer's shortcuts never change a picture. Most tests describe a frame as a
// list of quads, which is replayed either into a FrameRecord, to see which draws it sorts out, or
// into one headless renderer shared by the suite, to read back pixels and fill statistics. The
// pixels are then compared with the same frame redrawn whole or drawn with the savings off.
// Because the renderer and its pictures are shared, a test has to put back the settings it changes
// and start from an empty frame where earlier frames would matter.
constexpr int W = 96, H = 64;
constexpr Color Dim{0.1f, 0.1f, 0.12f, 0.8f};

class FrameLayersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::SetConsoleEnabled(false);
    // The suite owns this raw pointer until TearDownTestSuite deletes it.
    Shared = Renderer::CreateHeadless(W, H).release();
    // A renderer's first frame uses fewer kinds of drawing, as a later test shows, so the shared
    // one is taken past it before any statistics are checked.
    quadscene::PastFirstFrame(Shared);
    // 1: opaque, 2: with a see-through column, 3: one colour (drawn as plain colour).
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, 0xFFFFFFFF);
    // A quad's first value is an index into this list; entry 0 has no texture and stands for plain
    // colour.
    Pictures = {nullptr, Pattern(1, false), Pattern(2, true), std::make_shared<Texture>(white)};
  }
  static void TearDownTestSuite() {
    // Pictures go first, while the renderer they were drawn with still exists.
    Pictures.clear();
    delete Shared;
    Shared = nullptr;
  }
  void SetUp() override { ASSERT_NE(Shared, nullptr) << "no headless renderer"; }
  // The renderer outlives the test, so partial redraw is switched off again for the next one.
  void TearDown() override { Shared->SetPartialRedraw(false); }

  static void Record(DrawContext& ctx, const Scene& scene) { quadscene::Record(ctx, Pictures, scene); }
  static void Draw(const Scene& scene) {
    Record(Shared->BeginFrame(Renderer::CanvasCamera(1, H), {0.1f, 0.1f, 0.15f}), scene);
    Shared->EndFrame();
    Shared->Present();
  }
  static std::string Difference(const PixelImage& a, const PixelImage& b) { return quadscene::Difference(a, b); }

  static Renderer* Shared;
  static std::vector<std::shared_ptr<Texture>> Pictures;
};
Renderer* FrameLayersTest::Shared = nullptr;
std::vector<std::shared_ptr<Texture>> FrameLayersTest::Pictures;

// Opaque and two units larger than the frame on every side, so it covers all of it.
const Quad Background{1, {-2, -2, W + 4, H + 4}};

// FirstVisible is the index of the last opaque draw over the whole frame, or 0. UnderlayEnd is one
// past the last full-frame dim above it, or equals FirstVisible if there is none. In "a dim of
// plain colour" the background is draw 0 and the dim draw 2, giving 0 and 3. In the first row the
// dim is one unit too narrow to count.
TEST_F(FrameLayersTest, FullFrameDrawsAreToldApart) {
  const struct {
    const char* What;
    Scene Draws;
    size_t FirstVisible, UnderlayEnd;
  } cases[] = {
      {"nothing over the whole frame", {{2, {4, 4, 20, 20}}, {0, {0, 0, W - 1, H}, Dim}}, 0, 0},
      {"an opaque picture hides what is below", {{2, {4, 4, 20, 20}}, Background, {2, {4, 4, 20, 20}}}, 1, 1},
      {"opaque plain colour", {{2, {4, 4, 20, 20}}, {0, {0, 0, W, H}, {0.3f, 0.2f, 0.1f, 1}}}, 1, 1},
      {"a picture with holes hides nothing", {{1, {4, 4, 20, 20}}, {2, {0, 0, W, H}}}, 0, 0},
      {"an opaque picture faded hides nothing", {{1, {4, 4, 20, 20}}, {1, {0, 0, W, H}, {1, 1, 1, 0.99f}}}, 0, 0},
      {"a dim of plain colour", {Background, {2, {4, 4, 20, 20}}, {0, {0, 0, W, H}, Dim}, {2, {9, 9, 5, 5}}}, 0, 3},
      {"a dim of a one-colour picture", {Background, {3, {0, 0, W, H}, Dim}, {2, {9, 9, 5, 5}}}, 0, 2},
      {"the front-most dim counts", {Background, {0, {0, 0, W, H}, Dim}, {2, {9, 9, 5, 5}}, {0, {0, 0, W, H}, Dim}}, 0, 4},
      {"a dim before the cover is hidden with the rest", {{0, {0, 0, W, H}, Dim}, Background, {2, {9, 9, 5, 5}}}, 1, 1},
      {"a translucent picture is no dim", {Background, {2, {0, 0, W, H}, Dim}}, 0, 0},
      {"a dim turned a little is no dim", {Background, {0, {-1, -1, W + 2, H + 2}, Dim, 2}}, 0, 0},
      {"a dim beyond the frame's edges", {Background, {0, {-5, -3, W + 10, H + 6}, Dim}}, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    FrameRecord record;
    record.Begin(Renderer::CanvasCamera(1, H), W, H, Color::Black());
    // The record takes the same draws as a renderer's frame, so the sorting can be checked without
    // drawing pixels.
    Record(record, c.Draws);
    record.End();
    EXPECT_EQ(record.FirstVisible(), c.FirstVisible);
    EXPECT_EQ(record.UnderlayEnd(), c.UnderlayEnd);
  }
  // A full-frame draw inside a clip is cut by it: neither a cover nor a dim.
  FrameRecord record;
  record.Begin(Renderer::CanvasCamera(1, H), W, H, Color::Black());
  record.PushClip({0, 0, W, H});
  Record(record, {Background, {0, {0, 0, W, H}, Dim}});
  record.PopClip();
  record.End();
  EXPECT_EQ(record.FirstVisible(), 0u);
  EXPECT_EQ(record.UnderlayEnd(), 0u);
}

TEST_F(FrameLayersTest, TheUnderlayIsCachedWhileItStaysAndFramesKeepTheirPixels) {
  // The tilted, see-through quad makes the underlay depend on blending and draw order, so a cached
  // picture that got either wrong would differ.
  const Scene under = {Background, {2, {10, 8, 30, 20}}, {0, {30, 20, 20, 30}, {0.9f, 0.3f, 0.2f, 0.6f}, 30}};
  // Puts the dim between the two lists. With the three draws of `under` it is draw 3, and
  // everything up to and including it belongs to the underlay.
  const auto frame = [&](const Scene& below, const Scene& above) {
    Scene s = below;
    s.push_back({0, {0, 0, W, H}, Dim});
    s.insert(s.end(), above.begin(), above.end());
    return s;
  };
  const Scene modal = {{2, {20, 10, 50, 40}}, {0, {25, 15, 10, 10}, {0.2f, 0.8f, 0.4f, 1}}};
  // Differs from `modal` only above the dim, so the cached underlay stays good.
  const Scene moved = {{2, {21, 10, 50, 40}}, {0, {25, 15, 10, 10}, {0.2f, 0.8f, 0.4f, 1}}};
  Scene changedUnder = under;
  changedUnder[1].Area.X += 3;
  // The steps build on one another: an underlay is cached only when the frame just before had the
  // same one, so reordering them changes the expected values.
  const struct {
    const char* What;
    Scene Frame;
    bool Cached;
  } steps[] = {
      {"first seen: drawn straight", frame(under, modal), false},
      {"the same again: drawn once into its picture", frame(under, modal), true},
      {"kept", frame(under, modal), true},
      {"only the screen over the dim moved", frame(under, moved), true},
      {"something under the dim changed", frame(changedUnder, moved), false},
      {"it stayed: drawn into its picture again", frame(changedUnder, moved), true},
      {"the screen over the dim went away", under, false},
      {"opened again", frame(under, modal), false},
      {"and kept", frame(under, modal), true},
  };
  for (const bool partial : {false, true}) {
    Shared->SetPartialRedraw(partial);
    // An empty frame has no dim and so ends the caching left from the previous pass; the first
    // step then really is "first seen" both times.
    Draw({});
    for (const auto& s : steps) {
      SCOPED_TRACE(std::string(s.What) + (partial ? ", drawn in part" : ", drawn whole"));
      Draw(s.Frame);
      // With partial redraw a frame equal to the last one is not drawn at all, as in the second
      // and third steps, so there is nothing new to compare.
      if (!Shared->LastFrameChanged()) {
        EXPECT_TRUE(partial) << "a whole frame is always drawn";
        continue;
      }
      EXPECT_EQ(Shared->UnderlayCached(), s.Cached);
      // The redraw repeats the same frame without shortcuts, and the match has to be exact.
      EXPECT_EQ(Difference(Shared->ReadPixels(), Shared->ReadWholeRedraw()), "");
    }
  }
}

TEST_F(FrameLayersTest, WhatACoverHidesIsNeitherDrawnNorRedrawn) {
  const Scene hidden = {{2, {4, 4, 20, 20}}, {0, {30, 20, 20, 30}, {0.9f, 0.3f, 0.2f, 0.6f}, 30}};
  Scene scene = hidden;
  scene.push_back(Background);
  scene.push_back({2, {50, 30, 20, 20}});
  Draw(scene);
  // Two quads of two triangles each; drawing the two hidden ones as well would raise the count.
  EXPECT_EQ(Shared->LastFrameStats().Triangles, 4) << "only the cover and what lies on it are drawn";
  EXPECT_EQ(Difference(Shared->ReadPixels(), Shared->ReadWholeRedraw()), "");

  Shared->SetPartialRedraw(true);
  // Gives partial redraw a frame to compare the next ones with.
  Draw(scene);
  scene[0].Area.X += 5;  // moves under the cover
  Draw(scene);
  EXPECT_FALSE(Shared->LastFrameChanged()) << "a change under the cover shows nowhere";
  // The last draw lies on top of the cover, so this move has to show.
  scene.back().Area.X -= 5;
  Draw(scene);
  EXPECT_TRUE(Shared->LastFrameChanged());
  EXPECT_EQ(Difference(Shared->ReadPixels(), Shared->ReadWholeRedraw()), "");
}

// A picture of `size` texels whose edge `border` texels wide fades out (alpha falling towards the
// edge) around an opaque, patterned middle; `hole` makes a see-through texel at (hx, hy).
std::shared_ptr<Texture> Framed(int size, int border, int hx = -1, int hy = -1, int clear = 0) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Rows are reached through the pitch because a surface may pad them; each texel is four
      // bytes, in the order red, green, blue, alpha.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      // Steps to the nearest side: 0 on the outermost ring and 15 at the centre of a 32-texel
      // picture.
      const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
      p[0] = static_cast<uint8_t>(x * 255 / size);
      p[1] = static_cast<uint8_t>(y * 255 / size);
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
      // With a border of 4 the rings get alpha 0, 63, 127 and 191, then 255 from the fifth on.
      // With a border of 0 the first branch is taken everywhere, so there is no division by zero.
      p[3] = static_cast<uint8_t>(edge >= border ? 255 : edge * 255 / border);
      if (x == hx && y == hy) p[3] = 0;
      // Comes after the fade so that it wins over it. With border 12 and clear 10, only rings 10
      // and 11 stay partly transparent.
      if (edge < clear) p[3] = 0;  // a clear ground around it all
    }
  return std::make_shared<Texture>(s);
}

// Boxes leave out their upper bounds: a fade of 4 in 32 texels leaves 4 to 27 opaque, written 4
// and 28. Ring 0 has alpha 0, so the visible part starts at 1. The hole in row 6 moves the opaque
// box's top to 7, while a hole at the centre leaves no box. In the row with a border of 16 the
// alpha peaks at 239, so nothing is opaque.
TEST(PictureBoxes, AreTheOpaqueMiddleAndTheVisiblePartOfAPicture) {
  const struct {
    const char* What;
    std::shared_ptr<Texture> Picture;
    Texture::TexelBox Opaque, Visible;
  } cases[] = {
      {"a faded edge", Framed(32, 4), {4, 4, 28, 28}, {1, 1, 31, 31}},
      {"a hole near the top of the middle", Framed(32, 4, 16, 6), {4, 7, 28, 28}, {1, 1, 31, 31}},
      {"a hole in the middle itself", Framed(32, 4, 16, 16), {}, {1, 1, 31, 31}},
      {"on a clear ground", Framed(32, 12, -1, -1, 10), {12, 12, 20, 20}, {10, 10, 22, 22}},
      {"a clear texel off the middle", Framed(32, 16, 31, 0), {}, {1, 1, 31, 31}},
      {"opaque throughout: no box needed, all of it shows", Framed(32, 0), {}, {0, 0, 32, 32}},
      {"clear throughout", Framed(32, 4, -1, -1, 16), {}, {}},
  };
  // Two empty boxes are equal whatever their coordinates, since only their emptiness matters.
  const auto same = [](Texture::TexelBox a, Texture::TexelBox b) {
    return (a.Empty() && b.Empty()) || (a.X0 == b.X0 && a.Y0 == b.Y0 && a.X1 == b.X1 && a.Y1 == b.Y1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Texture::TexelBox opaque = c.Picture->OpaqueBox(), visible = c.Picture->VisibleBox();
    EXPECT_TRUE(same(opaque, c.Opaque)) << opaque.X0 << "," << opaque.Y0 << "," << opaque.X1 << "," << opaque.Y1;
    EXPECT_TRUE(same(visible, c.Visible)) << visible.X0 << "," << visible.Y0 << "," << visible.X1 << "," << visible.Y1;
  }
}

TEST_F(FrameLayersTest, OpaqueMiddlesDrawWithoutBlendingClearGroundNotAtAllAndBothLookTheSame) {
  auto framed = Framed(32, 4), small = Framed(32, 12, -1, -1, 10);
  // The slices are 6 texels wide and the fade only 4, so the opaque middle reaches into the border
  // slices as well.
  Sprite sliced{"framed", framed, {0, 0, 32, 32}, 6, 6, 6, 6};
  const struct {
    const char* What;
    std::function<void(DrawContext&)> Draw;
    bool Split;
    bool Trimmed = false;  // less is filled: the clear ground around the picture is not drawn (nor,
                           // when it splits, the background under its middle)
  } cases[] = {
      {"on a clear ground", [&](DrawContext& ctx) { ctx.DrawQuad(small.get(), Mat3::Identity(), {2, 2, 90, 60}, {0, 0, 1, 1}, Color::White()); }, false, true},
      {"on a clear ground, faded", [&](DrawContext& ctx) { ctx.DrawQuad(small.get(), Mat3::Identity(), {2, 2, 90, 60}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}); }, false, true},
      {"stretched", [&](DrawContext& ctx) { ctx.DrawQuad(framed.get(), Mat3::Identity(), {5.5f, 3, 80, 50}, {0, 0, 1, 1}, Color::White()); }, true},
      {"nine-sliced", [&](DrawContext& ctx) { ctx.DrawSprite(sliced, Mat3::Identity(), {4, 2.25f, 88, 58}, Color::White(), true); }, true},
      {"tinted", [&](DrawContext& ctx) { ctx.DrawQuad(framed.get(), Mat3::Identity(), {2, 2, 90, 60}, {0, 0, 1, 1}, {0.5f, 1, 0.8f, 1}); }, true},
      {"drawn small", [&](DrawContext& ctx) { ctx.DrawQuad(framed.get(), Mat3::Identity(), {8, 8, 12, 12}, {0, 0, 1, 1}, Color::White()); }, false},
      {"faded", [&](DrawContext& ctx) { ctx.DrawQuad(framed.get(), Mat3::Identity(), {2, 2, 90, 60}, {0, 0, 1, 1}, {1, 1, 1, 0.9f}); }, false},
      {"turned", [&](DrawContext& ctx) { ctx.DrawQuad(framed.get(), Mat3::Trs({48, 32}, 10, {1, 1}), {-40, -25, 80, 50}, {0, 0, 1, 1}, Color::White()); }, false},
  };
  const auto frame = [&](const std::function<void(DrawContext&)>& draw) {
    DrawContext& ctx = Shared->BeginFrame(Renderer::CanvasCamera(1, H), {0.1f, 0.1f, 0.15f});
    // The ground has a see-through column, so it cannot count as opaque itself: triangles drawn
    // without blending must come from the draw under test. Its pattern also makes a mistake in
    // blending visible.
    ctx.DrawQuad(Pictures[2].get(), Mat3::Identity(), {0, 0, W, H}, {0, 0, 1, 1}, Color::White());
    draw(ctx);
    Shared->EndFrame();
    return Shared->ReadPixels();
  };
  // SDL's software renderer (where there is no OpenGL) draws every picture whole.
  const bool cuts = !Shared->IsSoftware();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The reference frame: with the savings off everything is blended, and its fill is what the
    // second frame is measured against.
    Shared->SetFillSavings(false);
    const PixelImage blended = frame(c.Draw);
    EXPECT_EQ(Shared->LastFrameStats().OpaqueTriangles, 0);
    const double whole = Shared->LastFrameStats().BlendedFill;
    Shared->SetFillSavings(true);
    const PixelImage split = frame(c.Draw);
    // Tested both ways, so a row that must not split fails if any opaque triangle turns up.
    EXPECT_EQ(Shared->LastFrameStats().OpaqueTriangles > 0, c.Split && cuts);
    const BatchStats& stats = Shared->LastFrameStats();
    // Opaque and blended fill are added because splitting alone only moves area from one to the
    // other. The sum falls only when something is left out, and the margin of 1 absorbs rounding.
    EXPECT_EQ(stats.BlendedFill + stats.OpaqueFill < whole - 1, (c.Trimmed || c.Split) && cuts);
    int worst = 0;
    // Takes the largest difference in any channel; one step is allowed because the two ways of
    // drawing may round differently.
    for (size_t k = 0; k < split.Bytes.size(); ++k) worst = std::max(worst, std::abs(split.Bytes[k] - blended.Bytes[k]));
    EXPECT_LE(worst, 1) << "the split draw differs from the blended one";
  }
}

TEST_F(FrameLayersTest, WhatLaterDrawsOverwriteIsNotDrawnAndTheFrameLooksTheSame) {
  auto framed = Framed(32, 3);
  // The list belongs to the whole suite, so this entry is removed again at the end of the test.
  Pictures.push_back(framed);  // 4: a picture whose middle is opaque
  const Quad card{0, {10.5f, 7.25f, 40.3f, 36.6f}, {0.3f, 0.6f, 0.9f, 1}};  // off whole pixels
  const Quad glass{0, {4, 4, 60, 30}, {1, 1, 0.2f, 0.5f}};                 // blended, under the card
  const struct {
    const char* What;
    Scene Frame;
    bool LessFilled;
  } cases[] = {
      {"an opaque card over a picture and a glass", {Background, glass, card}, true},
      {"a card seen through a clip", {Background, glass, {0, {20, 10, 60, 45}, {0.8f, 0.2f, 0.2f, 1}, 0, {30, 0, 50, 40}}}, true},
      {"a picture's opaque middle over the card, its rim blended over it", {Background, card, {4, {30, 12, 48, 44}}}, true},
      {"glass over the card is drawn over it", {Background, card, glass}, true},
      {"a turned card hides nothing", {Background, glass, {0, {20, 10, 40, 36}, {0.3f, 0.6f, 0.9f, 1}, 20}}, false},
      {"a faded card hides nothing", {Background, glass, {0, {20, 10, 40, 36}, {0.3f, 0.6f, 0.9f, 0.9f}}}, false},
      {"a card under a dim, over the dim another", {Background, card, {0, {0, 0, W, H}, Dim}, {4, {30, 12, 48, 44}}}, true},
  };
  for (const bool partial : {false, true}) {
    Shared->SetPartialRedraw(partial);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (partial ? ", drawn in part" : ", drawn whole"));
      // Three frames each way: the dim's underlay is cached from the third (with the savings it is
      // then left out under the screen above it too), so only the savings tell the fills apart.
      Shared->SetFillSavings(false);
      // The empty frame makes both runs start alike, with nothing kept from the frames before.
      Draw({});
      for (int n = 0; n < 3; ++n) Draw(c.Frame);
      const PixelImage whole = Shared->ReadPixels();
      const double fill = Shared->LastFrameStats().BlendedFill + Shared->LastFrameStats().OpaqueFill;
      Shared->SetFillSavings(true);
      Draw({});
      for (int n = 0; n < 3; ++n) Draw(c.Frame);
      const PixelImage saved = Shared->ReadPixels();
      // With partial redraw the third equal frame has nothing left to draw, so its fill would say
      // nothing about the savings.
      if (!partial) {
        const double savedFill = Shared->LastFrameStats().BlendedFill + Shared->LastFrameStats().OpaqueFill;
        // The fill must drop by more than 64 to count as less, which keeps small differences at
        // the edges from passing for a saving. Rows marked false must stay within that margin.
        EXPECT_EQ(savedFill < fill - 64, c.LessFilled && !Shared->IsSoftware()) << savedFill << " against " << fill;
      }
      EXPECT_EQ(quadscene::Difference(whole, saved, 1), "");
      // A card moved a pixel and a half: the boxes redrawn in part leave out what the card covers now.
      Scene moved = c.Frame;
      // Moves the front-most draw. The half pixel also puts its edges at another place within
      // their pixels.
      moved.back().Area.X += 1.5f;
      Draw(moved);
      EXPECT_EQ(quadscene::Difference(Shared->ReadPixels(), Shared->ReadWholeRedraw(), 1), "");
    }
  }
  // Failed EXPECT checks do not leave the function, so this is reached even then.
  Pictures.pop_back();
}

TEST_F(FrameLayersTest, ARenderersFirstFrameDrawsWithFewerKindsAndTheSamePixels) {
  // Pictures of this test's own: one uploaded to the shared renderer keeps no pixels for another.
  auto background = Framed(W, 0), edged = Framed(32, 3), opaque = Pattern(5, false);
  const auto draw = [&](Renderer& r) {
    DrawContext& ctx = r.BeginFrame(Renderer::CanvasCamera(1, H), {0.1f, 0.1f, 0.15f});
    // The picture is W texels square and drawn W units square, so it must start at -32 for its
    // lower edge to meet the frame's height of 64.
    ctx.DrawQuad(background.get(), Mat3::Identity(), {0, -32, W, W}, {0, 0, 1, 1}, Color::White());  // texel for pixel
    ctx.DrawQuad(opaque.get(), Mat3::Identity(), {4, 4, 30, 20}, {0, 0, 1, 1}, Color::White());  // opaque, stretched
    ctx.DrawQuad(edged.get(), Mat3::Identity(), {40, 10, 32, 32}, {0, 0, 1, 1}, Color::White());     // texel for pixel, blended
    ctx.DrawQuad(nullptr, Mat3::Identity(), {10, 40, 20, 12}, {0, 0, 1, 1}, {0.9f, 0.5f, 0.1f, 1});  // plain, opaque
    r.EndFrame();
    return r.ReadPixels();
  };
  // The shared renderer is already past its first frame, so a new one is needed here.
  auto fresh = Renderer::CreateHeadless(W, H);
  ASSERT_TRUE(fresh);
  const PixelImage first = draw(*fresh);
  // Copied, because the next frame replaces the renderer's statistics.
  const BatchStats one = fresh->LastFrameStats();
  const PixelImage second = draw(*fresh);
  const BatchStats two = fresh->LastFrameStats();
  if (fresh->IsSoftware()) GTEST_SKIP() << "SDL's software renderer draws every picture whole";
  EXPECT_GT(one.NearestTriangles, 0) << "the background keeps its kind";
  // In the first frame only the background is drawn without blending, so both counts are the same
  // two triangles.
  EXPECT_EQ(one.OpaqueTriangles, one.NearestTriangles) << "nothing else draws without blending";
  EXPECT_EQ(two.Triangles, 8);
  // Four quads make 8 triangles. The background, the stretched opaque picture and the plain quad
  // give 6 opaque ones; the picture with the faded edge stays blended, and at this size it is not
  // split, or the total would be higher.
  EXPECT_EQ(two.OpaqueTriangles, 6) << "from the second frame on every saving is back";
  EXPECT_EQ(quadscene::Difference(first, second, 1), "");
}

// At one texel per pixel, with both grids lined up, each sample falls on a texel's centre, where
// smooth and nearest sampling agree. Half a pixel of offset, or 17 pixels for 16 texels, moves
// samples between texels, so there the renderer must not switch.
TEST_F(FrameLayersTest, PicturesDrawnTexelForPixelSampleNearestAndLookTheSame) {
  auto picture = Framed(16, 0), edged = Framed(16, 3);
  const struct {
    const char* What;
    Texture* Picture;
    Rect Area;
    bool Nearest;
  } cases[] = {
      {"on whole pixels", picture.get(), {10, 8, 16, 16}, true},
      {"with transparency", edged.get(), {40, 8, 16, 16}, true},
      {"half a pixel off", picture.get(), {10.5f, 8, 16, 16}, false},
      {"stretched", picture.get(), {10, 8, 17, 16}, false},
      {"shrunk", picture.get(), {10, 8, 16, 15}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    PixelImage drawn[2];
    // Off first, then on, so the shared renderer is left with its savings on. The flag also serves
    // as the index into `drawn`.
    for (const bool savings : {false, true}) {
      Shared->SetFillSavings(savings);
      DrawContext& ctx = Shared->BeginFrame(Renderer::CanvasCamera(1, H), {0.1f, 0.1f, 0.15f});
      ctx.DrawQuad(Pictures[2].get(), Mat3::Identity(), {0, 0, W, H}, {0, 0, 1, 1}, Color::White());
      ctx.DrawQuad(c.Picture, Mat3::Identity(), c.Area, {0, 0, 1, 1}, Color::White());
      Shared->EndFrame();
      drawn[savings] = Shared->ReadPixels();
      // Nearest sampling is one of the savings, so with them off no row may use it, not even one
      // that lines up.
      EXPECT_EQ(Shared->LastFrameStats().NearestTriangles > 0, savings && c.Nearest);
    }
    // No tolerance here: where the sampling changes, the result must be the same to the last bit.
    EXPECT_EQ(Difference(drawn[0], drawn[1]), "");
  }
}

}  // namespace
