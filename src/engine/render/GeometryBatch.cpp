// Batching of world-unit triangles into SDL_RenderGeometry calls.
#include "engine/render/GeometryBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }
}  // namespace

void GeometryBatch::Begin(SDL_Renderer* renderer, const Mat3& worldToPixel, int width, int height) {
  _Renderer = renderer;
  _WorldToPixel = worldToPixel;
  _Width = width;
  _Height = height;
  _Texture = nullptr;
  _Blend = SDL_BLENDMODE_BLEND;
  _Vertices.clear();
  _Indices.clear();
  _Clips.clear();
  _Stats = {};
  SDL_RenderSetClipRect(_Renderer, nullptr);
}

void GeometryBatch::DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
  if (!_Renderer || vertexCount <= 0 || indexCount <= 0) return;
  if (!_Clips.empty() && (_Clips.back().w <= 0 || _Clips.back().h <= 0)) return;  // clipped away entirely
  // A picture of one colour is that colour: plain triangles look the same and fetch no texels.
  const bool solid = texture && texture->Solid();
  const Color solidColor = solid ? texture->SolidColor() : Color::White();
  if (solid) texture = nullptr;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    sdlTexture = texture->Upload(_Renderer);
    // A texture that cannot be shown draws nothing rather than a white block.
    if (!sdlTexture) return;
  }
  // Without blending the rasteriser writes a pixel without reading what lies below, and a layer that
  // covers whole tiles lets it drop what was drawn under it: most of a full-screen background's cost.
  bool opaque = !texture || texture->Opaque();
  for (int i = 0; i < vertexCount && opaque; ++i) opaque = (vertices[i].Col * solidColor).A8() == 255;
  if (!opaque && texture && SplitOpaqueParts && SplitOpaque(*texture, sdlTexture, vertices, vertexCount, indices, indexCount)) return;
  const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  Append(sdlTexture, blend, vertices, vertexCount, indices, indexCount, solidColor, false);
}

void GeometryBatch::Append(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* vertices, int vertexCount,
                           const int* indices, int indexCount, Color tint, bool inPixels) {
  if (texture != _Texture || blend != _Blend) {
    Flush();
    _Texture = texture;
    _Blend = blend;
  }
  const int base = static_cast<int>(_Vertices.size());
  for (int i = 0; i < vertexCount; ++i) {
    const DrawVertex& v = vertices[i];
    const Vec2 p = inPixels ? v.Pos : _WorldToPixel.Apply(v.Pos);
    _Vertices.push_back({{p.X, p.Y}, ToSdl(v.Col * tint), {v.Uv.X, v.Uv.Y}});
  }
  for (int i = 0; i < indexCount; ++i) {
    const int index = indices[i];
    if (index < 0 || index >= vertexCount) {
      log::Error("renderer: triangle index out of range; the draw is dropped");
      _Vertices.resize(base);
      _Indices.resize(_Indices.size() - i);
      return;
    }
    _Indices.push_back(base + index);
  }
}

bool GeometryBatch::SplitOpaque(const Texture& texture, SDL_Texture* sdlTexture, const DrawVertex* vertices,
                                int vertexCount, const int* indices, int indexCount) {
  const Texture::TexelBox box = texture.OpaqueBox();
  if (box.Empty() || indexCount % 6 != 0) return false;
  for (int i = 0; i < vertexCount; ++i)
    if (vertices[i].Col.A8() != 255) return false;
  // A texel filtered linearly mixes its neighbours: only samples a texel inside the opaque box see
  // nothing else.
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  const float u0 = (box.X0 + 1) / tw, u1 = (box.X1 - 1) / tw, v0 = (box.Y0 + 1) / th, v1 = (box.Y1 - 1) / th;
  if (u1 <= u0 || v1 <= v0) return false;
  // Every two triangles must be one rectangle upright on the output with its picture upright on it
  // (what DrawQuad and the cells of DrawSprite give), and no two may overlap: the opaque middles are
  // then drawn apart from the rest in any order with the same pixels.
  _Cells.clear();
  for (int q = 0; q < indexCount; q += 6) {
    const int* k = indices + q;
    if (k[3] != k[0] || k[4] != k[2]) return false;
    for (int j = 0; j < 6; ++j)
      if (k[j] < 0 || k[j] >= vertexCount) return false;
    const DrawVertex &a = vertices[k[0]], &b = vertices[k[1]], &c = vertices[k[2]], &d = vertices[k[5]];
    const Vec2 pa = _WorldToPixel.Apply(a.Pos), pb = _WorldToPixel.Apply(b.Pos), pc = _WorldToPixel.Apply(c.Pos),
               pd = _WorldToPixel.Apply(d.Pos);
    if (pa.Y != pb.Y || pc.Y != pd.Y || pa.X != pd.X || pb.X != pc.X) return false;
    if (a.Uv.Y != b.Uv.Y || c.Uv.Y != d.Uv.Y || a.Uv.X != d.Uv.X || b.Uv.X != c.Uv.X) return false;
    const Color& col = vertices[indices[0]].Col;
    if (!(a.Col == col && b.Col == col && c.Col == col && d.Col == col)) return false;
    _Cells.push_back({pa, pc, a.Uv, c.Uv});
  }
  for (size_t i = 0; i < _Cells.size(); ++i)
    for (size_t j = i + 1; j < _Cells.size(); ++j) {
      const Cell &m = _Cells[i], &n = _Cells[j];
      const bool apartX = std::max(m.P0.X, m.P1.X) <= std::min(n.P0.X, n.P1.X) ||
                          std::max(n.P0.X, n.P1.X) <= std::min(m.P0.X, m.P1.X);
      const bool apartY = std::max(m.P0.Y, m.P1.Y) <= std::min(n.P0.Y, n.P1.Y) ||
                          std::max(n.P0.Y, n.P1.Y) <= std::min(m.P0.Y, m.P1.Y);
      if (!apartX && !apartY) return false;
    }
  // Per cell: the part of each axis whose samples fall inside the opaque box, cut on whole pixels.
  struct Span {
    float Lo, Hi;      // on the output
    float TLo, THi;    // in the picture
  };
  const auto inner = [](float p0, float p1, float t0, float t1, float safe0, float safe1, Span& out) {
    if (p0 == p1 || t0 == t1) return false;
    // t runs linearly from t0 at p0 to t1 at p1; the positions where it is inside [safe0, safe1]:
    const auto at = [&](float t) { return p0 + (t - t0) / (t1 - t0) * (p1 - p0); };
    float lo = at(std::clamp(safe0, std::min(t0, t1), std::max(t0, t1)));
    float hi = at(std::clamp(safe1, std::min(t0, t1), std::max(t0, t1)));
    if (lo > hi) std::swap(lo, hi);
    lo = std::ceil(lo);
    hi = std::floor(hi);
    if (hi - lo < 8) return false;
    const auto tAt = [&](float p) { return t0 + (p - p0) / (p1 - p0) * (t1 - t0); };
    out = {lo, hi, tAt(lo), tAt(hi)};
    return true;
  };
  const Color col = vertices[indices[0]].Col;
  _Plain.clear();
  _Middles.clear();
  const auto quad = [&](std::vector<DrawVertex>& out, float x0, float x1, float y0, float y1, float s0, float s1,
                        float t0, float t1) {
    if (x1 <= x0 || y1 <= y0) return;
    out.push_back({{x0, y0}, col, {s0, t0}});
    out.push_back({{x1, y0}, col, {s1, t0}});
    out.push_back({{x1, y1}, col, {s1, t1}});
    out.push_back({{x0, y1}, col, {s0, t1}});
  };
  bool any = false;
  for (size_t i = 0; i < _Cells.size(); ++i) {
    const Cell& c = _Cells[i];
    const int* k = indices + 6 * i;
    Span sx, sy;
    if (!inner(c.P0.X, c.P1.X, c.T0.X, c.T1.X, u0, u1, sx) || !inner(c.P0.Y, c.P1.Y, c.T0.Y, c.T1.Y, v0, v1, sy) ||
        (sx.Hi - sx.Lo) * (sy.Hi - sy.Lo) < 1024) {
      // Nothing worth drawing apart: the cell as it came.
      for (int j : {0, 1, 2, 5}) _Plain.push_back({_WorldToPixel.Apply(vertices[k[j]].Pos), col, vertices[k[j]].Uv});
      continue;
    }
    any = true;
    // The cell's picture coordinate at any output position, for the strips around the middle.
    // (the cell's own edges keep their own, exactly).
    const auto s = [&](float x) {
      return x == c.P0.X ? c.T0.X : x == c.P1.X ? c.T1.X : c.T0.X + (x - c.P0.X) / (c.P1.X - c.P0.X) * (c.T1.X - c.T0.X);
    };
    const auto t = [&](float y) {
      return y == c.P0.Y ? c.T0.Y : y == c.P1.Y ? c.T1.Y : c.T0.Y + (y - c.P0.Y) / (c.P1.Y - c.P0.Y) * (c.T1.Y - c.T0.Y);
    };
    const float x0 = std::min(c.P0.X, c.P1.X), x1 = std::max(c.P0.X, c.P1.X);
    const float y0 = std::min(c.P0.Y, c.P1.Y), y1 = std::max(c.P0.Y, c.P1.Y);
    quad(_Middles, sx.Lo, sx.Hi, sy.Lo, sy.Hi, sx.TLo, sx.THi, sy.TLo, sy.THi);
    quad(_Plain, x0, x1, y0, sy.Lo, s(x0), s(x1), t(y0), sy.TLo);   // above the middle, full width
    quad(_Plain, x0, x1, sy.Hi, y1, s(x0), s(x1), sy.THi, t(y1));   // below
    quad(_Plain, x0, sx.Lo, sy.Lo, sy.Hi, s(x0), sx.TLo, sy.TLo, sy.THi);  // left of it
    quad(_Plain, sx.Hi, x1, sy.Lo, sy.Hi, sx.THi, s(x1), sy.TLo, sy.THi);  // right of it
  }
  if (!any) return false;
  const auto indexed = [this](const std::vector<DrawVertex>& quads) {
    _SplitIndices.clear();
    for (int q = 0; q + 3 < static_cast<int>(quads.size()); q += 4)
      for (int j : {0, 1, 2, 0, 2, 3}) _SplitIndices.push_back(q + j);
    return static_cast<int>(_SplitIndices.size());
  };
  if (const int n = indexed(_Plain))
    Append(sdlTexture, SDL_BLENDMODE_BLEND, _Plain.data(), static_cast<int>(_Plain.size()), _SplitIndices.data(), n,
           Color::White(), true);
  if (const int n = indexed(_Middles))
    Append(sdlTexture, SDL_BLENDMODE_NONE, _Middles.data(), static_cast<int>(_Middles.size()), _SplitIndices.data(), n,
           Color::White(), true);
  return true;
}

void GeometryBatch::PushClip(const Rect& worldRect) {
  Flush();
  const Vec2 a = _WorldToPixel.Apply(worldRect.Min()), b = _WorldToPixel.Apply(worldRect.Max());
  const int x0 = static_cast<int>(std::lround(std::min(a.X, b.X))), x1 = static_cast<int>(std::lround(std::max(a.X, b.X)));
  const int y0 = static_cast<int>(std::lround(std::min(a.Y, b.Y))), y1 = static_cast<int>(std::lround(std::max(a.Y, b.Y)));
  SDL_Rect bounds = _Clips.empty() ? SDL_Rect{0, 0, _Width, _Height} : _Clips.back();
  SDL_Rect clip{std::max(x0, bounds.x), std::max(y0, bounds.y), 0, 0};
  clip.w = std::max(0, std::min(x1, bounds.x + bounds.w) - clip.x);
  clip.h = std::max(0, std::min(y1, bounds.y + bounds.h) - clip.y);
  _Clips.push_back(clip);
  ApplyClip();
}

void GeometryBatch::PopClip() {
  if (_Clips.empty()) {
    log::Error("renderer: PopClip without PushClip");
    return;
  }
  Flush();
  _Clips.pop_back();
  ApplyClip();
}

void GeometryBatch::ApplyClip() {
  if (_Clips.empty() || _Clips.back().w <= 0 || _Clips.back().h <= 0) {
    // An empty clip draws nothing (DrawTriangles drops it), so SDL needs no rect for it.
    SDL_RenderSetClipRect(_Renderer, nullptr);
    return;
  }
  SDL_RenderSetClipRect(_Renderer, &_Clips.back());
}

void GeometryBatch::Flush() {
  if (_Indices.empty()) return;
  // SDL takes the blend mode of a textured draw from the texture, of a plain one from the renderer.
  if (_Texture) SDL_SetTextureBlendMode(_Texture, _Blend);
  else SDL_SetRenderDrawBlendMode(_Renderer, _Blend);
  SDL_RenderGeometry(_Renderer, _Texture, _Vertices.data(), static_cast<int>(_Vertices.size()), _Indices.data(),
                     static_cast<int>(_Indices.size()));
  // What the rasteriser fills (before clipping), to tell where a frame's cost goes.
  double fill = 0;
  for (size_t i = 0; i + 2 < _Indices.size(); i += 3) {
    const SDL_FPoint& a = _Vertices[_Indices[i]].position;
    const SDL_FPoint& b = _Vertices[_Indices[i + 1]].position;
    const SDL_FPoint& c = _Vertices[_Indices[i + 2]].position;
    fill += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  (_Blend == SDL_BLENDMODE_NONE ? _Stats.OpaqueFill : _Stats.BlendedFill) += fill;
  _Stats.DrawCalls += 1;
  _Stats.Triangles += static_cast<int>(_Indices.size()) / 3;
  if (_Blend == SDL_BLENDMODE_NONE) _Stats.OpaqueTriangles += static_cast<int>(_Indices.size()) / 3;
  _Vertices.clear();
  _Indices.clear();
}

void GeometryBatch::End() {
  Flush();
  if (!_Clips.empty()) log::Warning("renderer: a frame ended with clips still pushed");
  _Clips.clear();
  SDL_RenderSetClipRect(_Renderer, nullptr);
  _Renderer = nullptr;
}

}  // namespace engine
