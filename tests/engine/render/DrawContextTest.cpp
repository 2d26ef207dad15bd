// Quad and nine-slice geometry, recorded from the draw calls a graphic makes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <vector>

#include "engine/render/DrawContext.h"
#include "support/Approx.h"

using namespace engine;
using testing_support::Near;

namespace {

// Records the triangles that DrawQuad and DrawSprite hand to the virtual DrawTriangles, so
// geometry can be checked without a renderer. A test draws into a RecordingContext and then reads
// positions, texture coordinates and index counts from Calls. The arrays are copied, so a call can
// still be inspected after the draw returns, while clips are ignored. For sliced sprites,
// Coordinates reduces the vertices to the distinct grid lines.
class RecordingContext final : public DrawContext {
 public:
  struct Call {
    Texture* Tex;
    std::vector<DrawVertex> Vertices;
    std::vector<int> Indices;
  };
  std::vector<Call> Calls;
  void DrawTriangles(Texture* texture, const DrawVertex* v, int vc, const int* idx, int ic) override {
    Calls.push_back({texture, {v, v + vc}, {idx, idx + ic}});
  }
  void PushClip(const Rect&) override {}
  void PopClip() override {}
};

std::shared_ptr<Texture> MakeTexture(int w, int h) {
  return std::make_shared<Texture>(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

// The distinct x and y coordinates of a call's vertices, sorted.
void Coordinates(const RecordingContext::Call& call, std::vector<float>& xs, std::vector<float>& ys) {
  // A set sorts and drops equal values, but only exactly equal ones: two floats apart by a
  // rounding error would count as two grid lines.
  std::set<float> sx, sy;
  for (const auto& v : call.Vertices) {
    sx.insert(v.Pos.X);
    sy.insert(v.Pos.Y);
  }
  xs.assign(sx.begin(), sx.end());
  ys.assign(sy.begin(), sy.end());
}

TEST(DrawContextTest, QuadMapsUvWithVDown) {
  RecordingContext ctx;
  ctx.DrawQuad(nullptr, Mat3::Translate({100, 50}), {-10, -5, 20, 10}, {0.25f, 0.5f, 0.5f, 0.25f}, Color::White());
  ASSERT_EQ(ctx.Calls.size(), 1u);
  const auto& v = ctx.Calls[0].Vertices;
  ASSERT_EQ(v.size(), 4u);
  // The local corner (-10, -5) moved by (100, 50) gives (90, 45); vertex 2 is the opposite corner,
  // (10, 5) moved to (110, 55).
  EXPECT_TRUE(Near(v[0].Pos, {90, 45}));
  EXPECT_TRUE(Near(v[2].Pos, {110, 55}));
  EXPECT_TRUE(Near(v[0].Uv, {0.25f, 0.75f})) << "bottom-left samples the bottom of the region";
  EXPECT_TRUE(Near(v[2].Uv, {0.75f, 0.5f})) << "top-right samples the top of the region";
  EXPECT_EQ(ctx.Calls[0].Indices.size(), 6u);
}

TEST(DrawContextTest, NineSliceCornersKeepTheirSize) {
  // A 40 × 40 sprite in a 100 × 100 texture at (20, 10), borders left 8, bottom 4, right 12, top 6 px.
  Sprite sprite;
  sprite.Tex = MakeTexture(100, 100);
  sprite.PixelRect = {20, 10, 40, 40};
  sprite.BorderLeft = 8;
  sprite.BorderBottom = 4;
  sprite.BorderRight = 12;
  sprite.BorderTop = 6;

  struct Case {
    const char* Name;
    Rect Local;
    float PixelsPerUnit;
    std::vector<float> Xs, Ys;
  };
  // Inner lines lie one border in from each edge: 200 - 12 = 188 and 50 - 6 = 44, or 200 - 12 / 2
  // = 194 at two pixels per unit. In a rect 10 wide the borders of 8 + 12 = 20 shrink by half to 4
  // and 6 and meet at 4, so three lines remain.
  const Case cases[] = {
      {"wide rect, corners at pixel size", {0, 0, 200, 50}, 1, {0, 8, 188, 200}, {0, 4, 44, 50}},
      {"two sprite pixels per unit halve the corners", {0, 0, 200, 50}, 2, {0, 4, 194, 200}, {0, 2, 47, 50}},
      {"narrower than the borders: corners shrink in proportion", {0, 0, 10, 50}, 1, {0, 4, 10}, {0, 4, 44, 50}},
      {"lower than the borders", {0, 0, 200, 5}, 1, {0, 8, 188, 200}, {0, 2, 5}},
  };
  for (const Case& c : cases) {
    RecordingContext ctx;
    ctx.DrawSprite(sprite, Mat3::Identity(), c.Local, Color::White(), true, c.PixelsPerUnit);
    ASSERT_EQ(ctx.Calls.size(), 1u) << c.Name;
    const auto& call = ctx.Calls[0];
    // Borders that meet still give the full 4 by 4 grid, with the cells between them at zero size.
    EXPECT_EQ(call.Vertices.size(), 16u) << c.Name;
    EXPECT_EQ(call.Indices.size(), 9u * 6u) << c.Name << ": nine quads";
    std::vector<float> xs, ys;
    Coordinates(call, xs, ys);
    EXPECT_EQ(xs, c.Xs) << c.Name;
    EXPECT_EQ(ys, c.Ys) << c.Name;
  }
}

TEST(DrawContextTest, NineSliceSamplesBordersOfTheRegion) {
  Sprite sprite;
  sprite.Tex = MakeTexture(100, 100);
  sprite.PixelRect = {20, 10, 40, 40};
  sprite.BorderLeft = 8;
  sprite.BorderBottom = 4;
  sprite.BorderRight = 12;
  sprite.BorderTop = 6;
  RecordingContext ctx;
  ctx.DrawSprite(sprite, Mat3::Translate({5, 5}), {0, 0, 200, 50}, Color::White(), true);
  const auto& v = ctx.Calls[0].Vertices;
  // Grid row 0 is the bottom edge: v at the region's bottom (10 + 40 px), then 4 px up, ...
  EXPECT_TRUE(Near(v[0].Uv, {0.20f, 0.50f}));
  // Vertex 5 is row 1, column 1 of the grid: (20 + 8) / 100 = 0.28 across and (50 - 4) / 100 =
  // 0.46 down.
  EXPECT_TRUE(Near(v[5].Uv, {0.28f, 0.46f}));
  EXPECT_TRUE(Near(v[10].Uv, {0.48f, 0.16f}));
  EXPECT_TRUE(Near(v[15].Uv, {0.60f, 0.10f}));
  EXPECT_TRUE(Near(v[5].Pos, {13, 9}));

  RecordingContext plain;
  plain.DrawSprite(sprite, Mat3::Identity(), {0, 0, 200, 50}, Color::White(), false);
  EXPECT_EQ(plain.Calls[0].Vertices.size(), 4u) << "without slicing the sprite is stretched";
  EXPECT_TRUE(Near(plain.Calls[0].Vertices[0].Uv, {0.2f, 0.5f}));
}

}  // namespace
