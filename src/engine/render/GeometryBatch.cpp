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
  const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (sdlTexture != _Texture || blend != _Blend) {
    Flush();
    _Texture = sdlTexture;
    _Blend = blend;
  }
  const int base = static_cast<int>(_Vertices.size());
  for (int i = 0; i < vertexCount; ++i) {
    const DrawVertex& v = vertices[i];
    const Vec2 p = _WorldToPixel.Apply(v.Pos);
    _Vertices.push_back({{p.X, p.Y}, ToSdl(solid ? v.Col * solidColor : v.Col), {v.Uv.X, v.Uv.Y}});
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
