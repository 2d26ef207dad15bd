// The post effects a frame is composed with, and the meshes that draw them: the frame texture on a
// grid displaced radially (lens distortion), scaled per colour channel (chromatic aberration), and a
// radial overlay darkening the edges (vignette).
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"

namespace engine {

struct PostSettings {
  float ChromaticAberration = 0;  // 0..1: the red and blue images drift apart towards the edges
  float LensDistortion = 0;       // -100..100: positive bulges the centre out, negative pinches it in
  float Vignette = 0;             // 0..1: how dark the edges get
  Color VignetteColor = Color::Black();
  bool Any() const { return ChromaticAberration != 0 || LensDistortion != 0 || Vignette != 0; }
  bool operator==(const PostSettings&) const = default;
};

// Triangles in output pixels (y down, origin top-left) with uv over the whole frame texture.
struct PostMesh {
  std::vector<DrawVertex> Vertices;
  std::vector<int> Indices;
};

namespace post {
// Cells per side of the distortion and vignette grids.
inline constexpr int GridCells = 24;

// The frame over a `width` × `height` output: one quad without distortion or vignette, otherwise a grid
// whose vertices move radially from the centre; `channelScale` scales the result about the centre (the
// chromatic passes); every vertex has `color`, darkened by a black vignette of `vignette` intensity
// where the vertex lands, so the vignette needs no pass of its own.
PostMesh FrameMesh(int width, int height, float lensDistortion, float channelScale, Color color, float vignette = 0);
// Scale of the red, green and blue passes about the centre for an aberration intensity (blue stays at 1).
Vec3 ChannelScales(float chromaticAberration);
// Untextured grid whose vertex alpha grows from clear at the centre to `intensity` past the corners.
PostMesh VignetteMesh(int width, int height, float intensity, Color color);
// How much of the vignette covers an output pixel (0 at the centre, up to `intensity` past the corners).
float VignetteCover(Vec2 pixel, int width, int height, float intensity);
// Where a point of the undistorted frame lands (pixels), the radial displacement of the lens grid.
Vec2 Distort(Vec2 pixel, int width, int height, float lensDistortion);
// The point of the frame that the lens and then a channel's `channelScale` about the centre put at
// output pixel `pixel`: the inverse of the frame mesh's mapping.
Vec2 Undistort(Vec2 pixel, int width, int height, float lensDistortion, float channelScale = 1);
}  // namespace post

}  // namespace engine
