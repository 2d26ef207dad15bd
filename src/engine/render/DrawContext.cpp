// The quad helpers every graphic uses: plain quads and sprites, nine-sliced so frames keep their corners.
#include "engine/render/DrawContext.h"

#include <algorithm>

namespace engine {

void DrawContext::DrawQuad(Texture* texture, const Mat3& world, const Rect& local, const Rect& uv, Color color) {
  // Local y grows upwards while v grows downwards: the rect's bottom edge samples the region's bottom row.
  const DrawVertex v[4] = {
      {world.Apply({local.X, local.Y}), color, {uv.X, uv.Y + uv.H}},
      {world.Apply({local.X + local.W, local.Y}), color, {uv.X + uv.W, uv.Y + uv.H}},
      {world.Apply({local.X + local.W, local.Y + local.H}), color, {uv.X + uv.W, uv.Y}},
      {world.Apply({local.X, local.Y + local.H}), color, {uv.X, uv.Y}},
  };
  static constexpr int Indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, 4, Indices, 6);
}

void DrawContext::DrawSprite(const Sprite& sprite, const Mat3& world, const Rect& local, Color color, bool sliced,
                             float pixelsPerUnit) {
  Texture* tex = sprite.Tex.get();
  const float texW = tex && tex->Width() > 0 ? static_cast<float>(tex->Width()) : 1.0f;
  const float texH = tex && tex->Height() > 0 ? static_cast<float>(tex->Height()) : 1.0f;
  const Rect& px = sprite.PixelRect;
  const Rect uv = tex ? Rect{px.X / texW, px.Y / texH, px.W / texW, px.H / texH} : Rect{0, 0, 1, 1};
  if (!sliced || !sprite.HasBorder()) {
    DrawQuad(tex, world, local, uv, color);
    return;
  }

  // Borders in local units; when the rect is smaller than both borders together they shrink in
  // proportion, so the corners meet instead of overlapping.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  float left = sprite.BorderLeft / ppu, right = sprite.BorderRight / ppu;
  float bottom = sprite.BorderBottom / ppu, top = sprite.BorderTop / ppu;
  const float w = std::max(0.0f, local.W), h = std::max(0.0f, local.H);
  if (left + right > w && left + right > 0) {
    const float k = w / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > h && bottom + top > 0) {
    const float k = h / (bottom + top);
    bottom *= k;
    top *= k;
  }

  const float xs[4] = {local.X, local.X + left, local.X + w - right, local.X + w};
  const float ys[4] = {local.Y, local.Y + bottom, local.Y + h - top, local.Y + h};
  const float us[4] = {uv.X, uv.X + sprite.BorderLeft / texW, uv.X + uv.W - sprite.BorderRight / texW, uv.X + uv.W};
  // Row 0 is the bottom of the rect, which is the bottom (largest v) of the sprite's region.
  const float vs[4] = {uv.Y + uv.H, uv.Y + uv.H - sprite.BorderBottom / texH, uv.Y + sprite.BorderTop / texH, uv.Y};

  DrawVertex v[16];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) v[row * 4 + col] = {world.Apply({xs[col], ys[row]}), color, {us[col], vs[row]}};
  int indices[54];
  int n = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int a = row * 4 + col, b = a + 1, c = a + 5, d = a + 4;
      const int quad[6] = {a, b, c, a, c, d};
      for (int i : quad) indices[n++] = i;
    }
  DrawTriangles(tex, v, 16, indices, 54);
}

}  // namespace engine
