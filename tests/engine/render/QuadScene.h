// Small scenes of quads for the renderer's tests that compare frames pixel for pixel: a patterned
// picture, the quads drawn into any draw context, and the first pixel where two frames differ.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace quadscene {

// A 4 × 4 picture whose texels all differ, so a misplaced or resampled texel shows; `halfColumn` makes
// its last column half transparent, so the picture must blend.
inline std::shared_ptr<engine::Texture> Pattern(uint8_t seed, bool halfColumn) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<uint8_t>(seed * 40 + x * 60);
      p[1] = static_cast<uint8_t>(200 - y * 50);
      p[2] = static_cast<uint8_t>(seed * 90 + (x ^ y) * 30);
      p[3] = static_cast<uint8_t>(halfColumn && x == 3 ? 128 : 255);
    }
  return std::make_shared<engine::Texture>(s);
}

// One drawn quad in world units (y up, one unit a pixel): picture (0: plain colour), rect, colour,
// turn, and a clip (none when empty).
struct Quad {
  int Picture = 0;
  engine::Rect Area;
  engine::Color Tint = engine::Color::White();
  float Degrees = 0;
  engine::Rect Clip;
};
using Scene = std::vector<Quad>;

inline void Record(engine::DrawContext& ctx, const std::vector<std::shared_ptr<engine::Texture>>& pictures,
                   const Scene& scene) {
  for (const Quad& q : scene) {
    if (q.Clip.W > 0) ctx.PushClip(q.Clip);
    const engine::Mat3 world = engine::Mat3::Trs(q.Area.Center(), q.Degrees, {1, 1});
    const engine::Rect local{-q.Area.W / 2, -q.Area.H / 2, q.Area.W, q.Area.H};
    ctx.DrawQuad(pictures[q.Picture].get(), world, local, {0, 0, 1, 1}, q.Tint);
    if (q.Clip.W > 0) ctx.PopClip();
  }
}

// Draws `renderer`'s first frame, which draws with fewer kinds of draw than the frames after it, so
// that tests counting kinds of draw see what every later frame does.
inline void PastFirstFrame(engine::Renderer* renderer) {
  if (!renderer) return;
  renderer->BeginFrame(engine::Renderer::CanvasCamera(1, renderer->OutputHeight()), engine::Color::Black());
  renderer->EndFrame();
}

// Empty when the images agree within `tolerance` levels per channel; else the first pixel that differs.
inline std::string Difference(const engine::PixelImage& a, const engine::PixelImage& b, int tolerance = 0) {
  if (a.Width != b.Width || a.Height != b.Height || a.Bytes.empty()) return "images of different sizes or none";
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.R - q.R) > tolerance || std::abs(p.G - q.G) > tolerance || std::abs(p.B - q.B) > tolerance)
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(p.R) + "," +
               std::to_string(p.G) + "," + std::to_string(p.B) + " against " + std::to_string(q.R) + "," +
               std::to_string(q.G) + "," + std::to_string(q.B);
    }
  return "";
}

}  // namespace quadscene
