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

PostMesh FrameMesh(int width, int height, float lensDistortion, float channelScale, Color color) {
  PostMesh mesh;
  const int cells = lensDistortion != 0 ? GridCells : 1;
  const Vec2 centre{width * 0.5f, height * 0.5f};
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col) {
      const float u = static_cast<float>(col) / cells, v = static_cast<float>(row) / cells;
      Vec2 p{u * width, v * height};
      if (lensDistortion != 0) p = Distort(p, width, height, lensDistortion);
      p = centre + (p - centre) * channelScale;
      mesh.Vertices.push_back({p, color, {u, v}});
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

PostMesh VignetteMesh(int width, int height, float intensity, Color color) {
  PostMesh mesh;
  const int cells = GridCells;
  const float strength = std::clamp(intensity, 0.0f, 1.0f);
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col) {
      const float u = static_cast<float>(col) / cells, v = static_cast<float>(row) / cells;
      // Distance from the centre with the edges' midpoints at 1 and the corners at √2.
      const float dx = u * 2 - 1, dy = v * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      Color c = color;
      c.A = color.A * std::clamp(strength * 1.25f * SmoothStep(0.3f, 1.35f, d), 0.0f, 1.0f);
      mesh.Vertices.push_back({{u * width, v * height}, c, {u, v}});
    }
  GridIndices(mesh, cells);
  return mesh;
}

}  // namespace engine::post
