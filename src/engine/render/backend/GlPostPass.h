// The post effects in one full-screen pass of a shader, on SDL's desktop OpenGL renderer: the lens,
// the three colour channels and a black vignette in one unblended pass instead of three passes of a
// displaced grid, two of them blended. Other renderers (OpenGL ES, software) keep the meshes.
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/PostEffects.h"

namespace engine {

class GlPostPass {
 public:
  // The pass for `renderer`, or null (and one log line when compiling fails) where it cannot run.
  static std::unique_ptr<GlPostPass> Create(SDL_Renderer* renderer);
  ~GlPostPass();
  GlPostPass(const GlPostPass&) = delete;
  GlPostPass& operator=(const GlPostPass&) = delete;

  // Draws `frame` onto the current render target (`toWindow`: the window's back buffer) of
  // `width` × `height` pixels with the lens (not pinching) and aberration of `post` and a black
  // vignette of `vignette` intensity (0: none); every pixel is written, nothing blended. SDL's queued work is
  // flushed first and every GL state touched is put back, so SDL's own drawing carries on unaware.
  // False when the frame texture cannot be bound (nothing drawn).
  bool Draw(SDL_Renderer* renderer, SDL_Texture* frame, int width, int height, bool toWindow,
            const PostSettings& post, float vignette);

 private:
  struct Gl;
  explicit GlPostPass(std::unique_ptr<Gl> gl);
  std::unique_ptr<Gl> _Gl;
  // The grid of the last frame: where each channel samples the frame, the vignette left, the corner.
  struct GridVertex {
    Vec2 Source[3];
    float Keep = 1;
    Vec2 Clip;
  };
  std::vector<GridVertex> _Grid;
  PostSettings _GridPost;
  float _GridVignette = 0;
  int _GridWidth = 0, _GridHeight = 0;
  bool _GridToWindow = false;
};

}  // namespace engine
