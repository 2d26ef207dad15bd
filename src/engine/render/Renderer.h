// The renderer: a window or a headless output, frames drawn in world units into a target texture and
// composed onto the output with the post effects, read-back and PNG screenshots.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/PostEffects.h"

namespace engine {

class RenderBackend;
class GlPostPass;

// Pixels read back from the output: RGBA bytes, rows from the top.
struct PixelImage {
  struct Rgba {
    uint8_t R = 0, G = 0, B = 0, A = 0;
  };
  int Width = 0, Height = 0;
  std::vector<uint8_t> Bytes;
  // The pixel at column x, row y from the top; transparent black outside the image.
  Rgba At(int x, int y) const;
};

class Renderer {
 public:
  // A shown, resizable window of `width` × `height`; null and a log line when it cannot be opened.
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);
  // An offscreen output of `width` × `height` pixels on OpenGL (llvmpipe without a GPU; SDL's
  // software renderer only as a logged fallback); null and a log line when neither works.
  static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The canvas camera: world (root canvas units, y up) to output pixels (y down) at `scaleFactor`.
  static Mat3 CanvasCamera(float scaleFactor, int outputHeight) {
    return {scaleFactor, 0, 0, -scaleFactor, 0, static_cast<float>(outputHeight)};
  }

  // Starts a frame cleared to `clear` (drawn opaque) and returns the context to draw it with, valid
  // until EndFrame; `worldToPixel` maps world units to output pixels.
  DrawContext& BeginFrame(const Mat3& worldToPixel, Color clear);
  // Finishes the frame and composes it onto the output with the effects that are switched on.
  void EndFrame(const PostSettings& post = {});
  // Shows the composed frame (headless: submits the work).
  void Present();

  // The last composed frame read back from the output; empty before the first EndFrame.
  PixelImage ReadPixels();
  // Writes the last composed frame as a PNG; false and a log line when there is none or writing fails.
  bool SaveScreenshot(const std::string& path);

  int OutputWidth() const;
  int OutputHeight() const;
  // Changes the output (headless) or window size in pixels; false and a log line when it cannot.
  bool Resize(int width, int height);
  // The SDL render driver and GL renderer in use, e.g. "opengl (llvmpipe (LLVM 15.0.6, 256 bits))".
  const std::string& BackendName() const;
  // True when frames go through SDL's software renderer rather than OpenGL.
  bool IsSoftware() const;
  SDL_Renderer* Sdl() const;
  // The window (hidden when headless).
  SDL_Window* Window() const;
  // Draw calls and triangles of the last frame's scene (the composition not counted).
  const BatchStats& LastFrameStats() const { return _Stats; }
  // Whether the chromatic aberration may be drawn in one shader pass where the renderer has one (the
  // default), or always as the three passes of meshes; both draw the same picture.
  void SetPostShader(bool allowed) { _PostShaderAllowed = allowed; }
  // True when the last composition went through the shader pass.
  bool PostShaderUsed() const { return _PostShaderUsed; }

 private:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  bool EnsureFrameTarget(int width, int height);
  void Compose(const PostSettings& post);
  void DrawMesh(SDL_Texture* texture, const PostMesh& mesh);

  std::unique_ptr<RenderBackend> _Backend;
  SDL_Texture* _Frame = nullptr;  // the scene is drawn here, then composed onto the output
  int _FrameWidth = 0, _FrameHeight = 0;
  GeometryBatch _Batch;
  BatchStats _Stats;
  PostSettings _LastPost;
  bool _InFrame = false;
  bool _HasFrame = false;
  std::vector<SDL_Vertex> _MeshScratch;
  bool _PostShaderAllowed = true;
  bool _PostPassTried = false;
  bool _PostShaderUsed = false;
  std::unique_ptr<GlPostPass> _PostPass;  // after _Backend: destroyed while its GL context lives
};

}  // namespace engine
