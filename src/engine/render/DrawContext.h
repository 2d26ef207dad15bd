// What a graphic draws into: textured, coloured triangles in world (root canvas) units, with
// rectangular clip regions. The renderer maps world units to pixels through the canvas camera.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct DrawVertex {
  Vec2 Pos;    // world units
  Color Col;   // multiplied with the texture
  Vec2 Uv;     // 0..1 across the texture, v down
};

class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // Draws indexed triangles; a null texture draws plain colour.
  virtual void DrawTriangles(Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // Narrows drawing to a world-aligned rectangle (intersected with the current one) until PopClip.
  virtual void PushClip(const Rect& worldRect) = 0;
  virtual void PopClip() = 0;
  // How many commands the frame holds so far, for a context that keeps them (a frame record); 0 otherwise.
  virtual size_t Position() const { return 0; }

  // One quad: `local` rect in the space of `world`, texture region `uv` (u0, v0, width, height in 0..1).
  void DrawQuad(Texture* texture, const Mat3& world, const Rect& local, const Rect& uv, Color color);
  // A sprite stretched over `local`; with `sliced` and borders, the corners keep their size
  // (`pixelsPerUnit` converts sprite pixels to local units).
  void DrawSprite(const Sprite& sprite, const Mat3& world, const Rect& local, Color color, bool sliced,
                  float pixelsPerUnit = 1.0f);
};

}  // namespace engine
