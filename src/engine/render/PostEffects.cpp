// Meshes of the post effects. The distortion moves grid vertices instead of sampling a shader, so it
// runs on any SDL renderer; 24 cells per side keep straight lines smoothly bent at phone sizes.
#include "engine/render/PostEffects.h"

#include <algorithm>
#include <cmath>

namespace engine::post {
namespace {
void GridIndices(PostMesh& mesh, int cells) {
  const int stride = cells + 1;
  for (int row = 0; row < cells; ++row)
    for (int col = 0; col < cells; ++col) {
      const int a = row * stride + col, b = a + 1, c = a + stride + 1, d = a + stride;
      for (int i : {a, b, c, a, c, d}) mesh.Indices.push_back(i);
    }
}

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

Vec2 Distort(Vec2 pixel, int width, int height, float lensDistortion) {
  const Vec2 centre{width * 0.5f, height * 0.5f};
  const float k = std::clamp(lensDistortion / 100.0f, -1.0f, 1.0f) * 0.5f;
  const Vec2 d = pixel - centre;
  const float cornerSq = centre.X * centre.X + centre.Y * centre.Y;
  const float rSq = cornerSq > 0 ? (d.X * d.X + d.Y * d.Y) / cornerSq : 0;
  // The corners stay put and everything inside swells (or shrinks) most at the centre: a barrel
  // that still fills the screen, like a lens pressed against it.
  return centre + d * (1 + k * (1 - rSq));
}

Vec2 Undistort(Vec2 pixel, int width, int height, float lensDistortion, float channelScale) {
  const Vec2 centre{width * 0.5f, height * 0.5f};
  const Vec2 d = (pixel - centre) * (channelScale != 0 ? 1 / channelScale : 1.0f);
  const float k = std::clamp(lensDistortion / 100.0f, -1.0f, 1.0f) * 0.5f;
  const float corner = std::sqrt(centre.X * centre.X + centre.Y * centre.Y);
  const float target = corner > 0 ? std::sqrt(d.X * d.X + d.Y * d.Y) / corner : 0;
  if (k == 0 || target <= 0) return centre + d;
  // Radially the lens maps r to r (1 + k - k r²), r in corner distances; Newton from r itself.
  float r = target;
  for (int i = 0; i < 8; ++i) {
    const float f = r * (1 + k - k * r * r) - target;
    // Converged to float precision: further steps only move it by rounding.
    if (std::fabs(f) <= 1e-7f * target) break;
    const float slope = std::max(1 + k - 3 * k * r * r, 0.05f);
    r -= f / slope;
  }
  return centre + d * (r / target);
}

PostMesh FrameMesh(int width, int height, float lensDistortion, float channelScale, Color color, float vignette) {
  PostMesh mesh;
  const int cells = lensDistortion != 0 || vignette > 0 ? GridCells : 1;
  const Vec2 centre{width * 0.5f, height * 0.5f};
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col) {
      const float u = static_cast<float>(col) / cells, v = static_cast<float>(row) / cells;
      Vec2 p{u * width, v * height};
      if (lensDistortion != 0) p = Distort(p, width, height, lensDistortion);
      p = centre + (p - centre) * channelScale;
      Color c = color;
      if (vignette > 0) {
        const float keep = 1 - VignetteCover(p, width, height, vignette);
        c.R *= keep;
        c.G *= keep;
        c.B *= keep;
      }
      mesh.Vertices.push_back({p, c, {u, v}});
    }
  GridIndices(mesh, cells);
  return mesh;
}

Vec3 ChannelScales(float chromaticAberration) {
  // At full strength red reaches 1.2 % further out than green and green 1.2 % further than blue: a
  // few pixels at the edges of a phone screen, none at the centre. No channel shrinks below the
  // screen, so the borders never lose a colour.
  const float s = std::clamp(chromaticAberration, 0.0f, 1.0f) * 0.012f;
  return {1 + 2 * s, 1 + s, 1};
}

float VignetteCover(Vec2 pixel, int width, int height, float intensity) {
  if (width <= 0 || height <= 0) return 0;
  // Distance from the centre with the edges' midpoints at 1 and the corners at √2.
  const float dx = pixel.X / width * 2 - 1, dy = pixel.Y / height * 2 - 1;
  const float d = std::sqrt(dx * dx + dy * dy);
  return std::clamp(std::clamp(intensity, 0.0f, 1.0f) * 1.25f * SmoothStep(0.3f, 1.35f, d), 0.0f, 1.0f);
}

PostMesh VignetteMesh(int width, int height, float intensity, Color color) {
  PostMesh mesh;
  const int cells = GridCells;
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col) {
      const float u = static_cast<float>(col) / cells, v = static_cast<float>(row) / cells;
      const Vec2 p{u * width, v * height};
      Color c = color;
      c.A = color.A * VignetteCover(p, width, height, intensity);
      mesh.Vertices.push_back({p, c, {u, v}});
    }
  GridIndices(mesh, cells);
  return mesh;
}

}  // namespace engine::post
