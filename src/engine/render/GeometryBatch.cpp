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
  if (renderer != _KindOf) {
    SDL_RendererInfo info{};
    _Software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _KindOf = renderer;
  }
  _WorldToPixel = worldToPixel;
  _Width = width;
  _Height = height;
  _Texture = nullptr;
  _Blend = SDL_BLENDMODE_BLEND;
  _Nearest = false;
  _Vertices.clear();
  _Indices.clear();
  _Clips.clear();
  _Stats = {};
  _Scanning = false;
  _DrawCount = 0;
  _Occluders.clear();
  SDL_RenderSetClipRect(_Renderer, nullptr);
}

void GeometryBatch::BeginScan(SDL_Renderer* renderer, const Mat3& worldToPixel, int width, int height) {
  Begin(renderer, worldToPixel, width, height);
  _Scanning = true;
}

std::vector<GeometryBatch::Occluder> GeometryBatch::EndScan() {
  std::vector<Occluder> found = std::move(_Occluders);
  if (found.size() > MaxOccluders) {
    std::partial_sort(found.begin(), found.begin() + MaxOccluders, found.end(),
                      [](const Occluder& a, const Occluder& b) { return a.Area() > b.Area(); });
    found.resize(MaxOccluders);
  }
  _Scanning = false;
  _Occluders.clear();
  _Clips.clear();
  _Renderer = nullptr;
  return found;
}

void GeometryBatch::DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
  // Draws are numbered the same way in the scanning pass and the drawing pass, dropped ones too.
  const int draw = _DrawCount++;
  if (!_Renderer || vertexCount <= 0 || indexCount <= 0) return;
  if (!_Clips.empty() && (_Clips.back().w <= 0 || _Clips.back().h <= 0)) return;  // clipped away entirely
  // A picture of one colour is that colour: plain triangles look the same and fetch no texels.
  const bool solid = texture && texture->Solid();
  const Color solidColor = solid ? texture->SolidColor() : Color::White();
  if (solid) texture = nullptr;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    // Uploaded while scanning too: a picture that cannot be shown must not be taken for an occluder.
    sdlTexture = texture->Upload(_Renderer);
    // A texture that cannot be shown draws nothing rather than a white block.
    if (!sdlTexture) return;
  }
  // Without blending the rasteriser writes a pixel without reading what lies below, and a layer that
  // covers whole tiles lets it drop what was drawn under it: most of a full-screen background's cost.
  bool opaque = !texture || texture->Opaque();
  for (int i = 0; i < vertexCount && opaque; ++i) opaque = (vertices[i].Col * solidColor).A8() == 255;
  // A picture drawn texel for texel (a background at the size it was made for) samples texel centres,
  // where nearest and linear filtering agree; nearest costs llvmpipe about half.
  const bool nearest = texture && FillSavings && PixelForPixel(*texture, vertices, vertexCount, indices, indexCount);
  // Cutting a quad gives the same pixels where triangles are rasterised and sampled as OpenGL does;
  // SDL's software rasteriser maps texels to pixels its own way, so a cut quad would show its seams.
  if (FillSavings && !_Software &&
      DrawCells(texture, sdlTexture, vertices, vertexCount, indices, indexCount, opaque, solidColor, nearest, draw))
    return;
  if (_Scanning) return;
  Append(sdlTexture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, vertices, vertexCount, indices, indexCount,
         solidColor, false, nearest);
}

bool GeometryBatch::PixelForPixel(const Texture& texture, const DrawVertex* v, int vertexCount, const int* k,
                                  int indexCount) const {
  if (vertexCount != 4 || indexCount != 6 || k[0] != 0 || k[1] != 1 || k[2] != 2 || k[3] != 0 || k[4] != 2 ||
      k[5] != 3)
    return false;
  const Vec2 a = _WorldToPixel.Apply(v[0].Pos), b = _WorldToPixel.Apply(v[1].Pos), c = _WorldToPixel.Apply(v[2].Pos),
             d = _WorldToPixel.Apply(v[3].Pos);
  if (a.Y != b.Y || c.Y != d.Y || a.X != d.X || b.X != c.X) return false;
  if (v[0].Uv.Y != v[1].Uv.Y || v[2].Uv.Y != v[3].Uv.Y || v[0].Uv.X != v[3].Uv.X || v[1].Uv.X != v[2].Uv.X) return false;
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  // Whole pixels on whole texels, one texel a pixel, neither axis mirrored.
  const auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
  const float u0 = v[0].Uv.X * tw, u1 = v[1].Uv.X * tw, t0 = v[0].Uv.Y * th, t1 = v[3].Uv.Y * th;
  return whole(a.X) && whole(a.Y) && whole(c.X) && whole(c.Y) && whole(u0) && whole(t0) &&
         std::fabs((b.X - a.X) - (u1 - u0)) < 1e-3f && std::fabs((d.Y - a.Y) - (t1 - t0)) < 1e-3f && b.X > a.X &&
         d.Y != a.Y;
}

void GeometryBatch::Append(SDL_Texture* texture, SDL_BlendMode blend, const DrawVertex* vertices, int vertexCount,
                           const int* indices, int indexCount, Color tint, bool inPixels, bool nearest) {
  if (FewerKinds && !(blend == SDL_BLENDMODE_NONE && nearest)) {
    blend = SDL_BLENDMODE_BLEND;
    nearest = false;
  }
  if (texture != _Texture || blend != _Blend || nearest != _Nearest) {
    Flush();
    _Texture = texture;
    _Blend = blend;
    _Nearest = nearest;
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


bool GeometryBatch::DrawCells(const Texture* texture, SDL_Texture* sdlTexture, const DrawVertex* vertices,
                              int vertexCount, const int* indices, int indexCount, bool opaque, Color tint,
                              bool nearest, int draw) {
  // The occluders of later draws over this one.
  _Holes.clear();
  if (!_Scanning)
    for (const Occluder& o : _Occluders)
      if (o.Draw > draw) _Holes.push_back(o);
  const bool picture = texture && !opaque;
  const Texture::TexelBox opaqueBox = picture ? texture->OpaqueBox() : Texture::TexelBox{},
                          visible = picture ? texture->VisibleBox() : Texture::TexelBox{};
  const int tw = texture ? texture->Width() : 1, th = texture ? texture->Height() : 1;
  const bool trims = picture && !visible.Empty() && (visible.X0 > 0 || visible.Y0 > 0 || visible.X1 < tw || visible.Y1 < th);
  // Nothing to gain: no part of it to leave out or to draw without blending (scanning: none it writes
  // without blending).
  if (_Scanning ? !opaque && opaqueBox.Empty() : _Holes.empty() && (opaque || (!trims && opaqueBox.Empty())))
    return false;
  if (indexCount % 6 != 0 || tw <= 0 || th <= 0) return false;
  const Color col = vertices[indices[0]].Col;
  bool splits = picture && !opaqueBox.Empty() && col.A8() == 255;
  // Every two triangles must be one rectangle upright on the output with its picture upright on it
  // (what DrawQuad and the cells of DrawSprite give), all of one colour, and no two may overlap: their
  // parts are then drawn in any order with the same pixels.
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
    if (!(a.Col == col && b.Col == col && c.Col == col && d.Col == col)) return false;
    if (pa.X == pc.X || pa.Y == pc.Y) return false;
    // A picture must run across the cell (a plain draw's uv means nothing).
    if (texture && (a.Uv.X == c.Uv.X || a.Uv.Y == c.Uv.Y)) return false;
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
  // A texel filtered linearly mixes its neighbours: samples more than a texel outside the visible box
  // see only clear texels (which blend to nothing), and only samples a texel inside the opaque box see
  // opaque ones alone. An opaque draw is opaque throughout.
  const float seen[4] = {(visible.X0 - 1.0f) / tw, (visible.X1 + 1.0f) / tw, (visible.Y0 - 1.0f) / th,
                         (visible.Y1 + 1.0f) / th};
  const float solid[4] = {(opaqueBox.X0 + 1.0f) / tw, (opaqueBox.X1 - 1.0f) / tw, (opaqueBox.Y0 + 1.0f) / th,
                          (opaqueBox.Y1 - 1.0f) / th};
  splits = splits && solid[1] > solid[0] && solid[3] > solid[2];
  // One axis of a cell: the picture coordinate t runs linearly from t0 at p0 to t1 at p1 (exactly
  // at the ends); the output span where it lies in [lo, hi], rounded to whole pixels inwards or outwards.
  struct Axis {
    float P0, P1, T0, T1;
    float T(float p) const { return p == P0 ? T0 : p == P1 ? T1 : T0 + (p - P0) / (P1 - P0) * (T1 - T0); }
    bool Span(float lo, float hi, bool inwards, float& a, float& b) const {
      const auto at = [&](float t) { return P0 + (std::clamp(t, std::min(T0, T1), std::max(T0, T1)) - T0) / (T1 - T0) * (P1 - P0); };
      a = at(lo);
      b = at(hi);
      if (a > b) std::swap(a, b);
      a = inwards ? std::ceil(a) : std::max(std::floor(a), std::min(P0, P1));
      b = inwards ? std::floor(b) : std::min(std::ceil(b), std::max(P0, P1));
      return b > a;
    }
  };
  // The clip the draw is seen through, for the occluders it makes.
  const SDL_Rect clip = _Clips.empty() ? SDL_Rect{0, 0, _Width, _Height} : _Clips.back();
  const auto occlude = [&](float x0, float x1, float y0, float y1) {
    Occluder o{std::max(static_cast<int>(x0), clip.x), std::max(static_cast<int>(y0), clip.y),
               std::min(static_cast<int>(x1), clip.x + clip.w), std::min(static_cast<int>(y1), clip.y + clip.h), draw};
    if (o.X1 > o.X0 && o.Y1 > o.Y0 && o.Area() >= 1024) _Occluders.push_back(o);
  };
  _Plain.clear();
  _Middles.clear();
  bool changed = false;
  std::vector<Piece>& pieces = _Pieces;
  std::vector<Piece>& next = _PiecesNext;
  const auto quad = [&](std::vector<DrawVertex>& out, const Axis& x, const Axis& y, float x0, float x1, float y0,
                        float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    pieces.assign(1, {x0, y0, x1, y1});
    for (const Occluder& h : _Holes) {
      next.clear();
      for (const Piece& p : pieces)
        h.Cut(p.X0, p.Y0, p.X1, p.Y1, [&](float a, float b, float c, float d) { next.push_back({a, b, c, d}); });
      changed = changed || next.size() != 1 || next[0].X0 != pieces[0].X0 || next[0].X1 != pieces[0].X1 ||
                next[0].Y0 != pieces[0].Y0 || next[0].Y1 != pieces[0].Y1;
      pieces.swap(next);
    }
    for (const Piece& p : pieces) {
      out.push_back({{p.X0, p.Y0}, col, {x.T(p.X0), y.T(p.Y0)}});
      out.push_back({{p.X1, p.Y0}, col, {x.T(p.X1), y.T(p.Y0)}});
      out.push_back({{p.X1, p.Y1}, col, {x.T(p.X1), y.T(p.Y1)}});
      out.push_back({{p.X0, p.Y1}, col, {x.T(p.X0), y.T(p.Y1)}});
    }
  };
  for (const Cell& c : _Cells) {
    const Axis x{c.P0.X, c.P1.X, c.T0.X, c.T1.X}, y{c.P0.Y, c.P1.Y, c.T0.Y, c.T1.Y};
    float x0 = std::min(c.P0.X, c.P1.X), x1 = std::max(c.P0.X, c.P1.X);
    float y0 = std::min(c.P0.Y, c.P1.Y), y1 = std::max(c.P0.Y, c.P1.Y);
    if (trims) {
      float a0, a1, b0, b1;
      // A cell that shows nothing of the picture draws nothing.
      if (!x.Span(seen[0], seen[1], false, a0, a1) || !y.Span(seen[2], seen[3], false, b0, b1)) {
        changed = true;
        continue;
      }
      changed = changed || a0 > x0 || a1 < x1 || b0 > y0 || b1 < y1;
      x0 = std::max(x0, a0), x1 = std::min(x1, a1), y0 = std::max(y0, b0), y1 = std::min(y1, b1);
    }
    if (opaque) {
      // Every pixel whose centre it covers it writes unblended: those of the whole pixels inside it.
      if (_Scanning) occlude(std::ceil(x0), std::floor(x1), std::ceil(y0), std::floor(y1));
      else quad(_Middles, x, y, x0, x1, y0, y1);
      continue;
    }
    float mx0, mx1, my0, my1;
    if (!splits || !x.Span(solid[0], solid[1], true, mx0, mx1) || !y.Span(solid[2], solid[3], true, my0, my1) ||
        (mx1 - mx0) * (my1 - my0) < 1024) {
      if (!_Scanning) quad(_Plain, x, y, x0, x1, y0, y1);
      continue;
    }
    changed = true;
    mx0 = std::max(mx0, x0), mx1 = std::min(mx1, x1), my0 = std::max(my0, y0), my1 = std::min(my1, y1);
    if (_Scanning) {
      occlude(mx0, mx1, my0, my1);
      continue;
    }
    quad(_Middles, x, y, mx0, mx1, my0, my1);
    quad(_Plain, x, y, x0, x1, y0, my0);     // above the middle, full width
    quad(_Plain, x, y, x0, x1, my1, y1);     // below
    quad(_Plain, x, y, x0, mx0, my0, my1);   // left of it
    quad(_Plain, x, y, mx1, x1, my0, my1);   // right of it
  }
  if (_Scanning) return true;
  if (!changed) return false;
  const auto indexed = [this](const std::vector<DrawVertex>& quads) {
    _SplitIndices.clear();
    for (int q = 0; q + 3 < static_cast<int>(quads.size()); q += 4)
      for (int j : {0, 1, 2, 0, 2, 3}) _SplitIndices.push_back(q + j);
    return static_cast<int>(_SplitIndices.size());
  };
  if (const int n = indexed(_Plain))
    Append(sdlTexture, SDL_BLENDMODE_BLEND, _Plain.data(), static_cast<int>(_Plain.size()), _SplitIndices.data(), n,
           tint, true, nearest);
  if (const int n = indexed(_Middles))
    Append(sdlTexture, SDL_BLENDMODE_NONE, _Middles.data(), static_cast<int>(_Middles.size()), _SplitIndices.data(), n,
           tint, true, nearest);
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
  if (_Scanning) return;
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
  if (_Texture) {
    // SDL keeps the blend mode with each queued draw but sets filtering on the texture at once: draws
    // of it still queued must go out before it changes.
    const SDL_ScaleMode want = _Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode have = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(_Texture, &have) == 0 && have != want) {
      SDL_RenderFlush(_Renderer);
      SDL_SetTextureScaleMode(_Texture, want);
    }
  }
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
  if (_Texture && _Nearest) _Stats.NearestTriangles += static_cast<int>(_Indices.size()) / 3;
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
