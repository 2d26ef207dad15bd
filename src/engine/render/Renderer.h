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
#include "engine/render/FrameRecord.h"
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
  // Finishes the frame and composes it onto the output with the effects that are switched on. With
  // partial redraw only the pixels that differ from the previous frame are drawn again, and a frame
  // that draws the same as the previous one is not composed at all.
  void EndFrame(const PostSettings& post = {});
  // Shows the composed frame (headless: submits the work).
  void Present();

  // Partial redraw: the frame target keeps the last frame's scene, and each frame redraws only the
  // boxes where its draws differ from the previous frame's (the whole frame when the size, camera or
  // clear colour changed, or too much changed); the post effects are composed from it whole. On by
  // default in a window, off headless.
  void SetPartialRedraw(bool on);
  // Forgets what the frame target holds, so the next frame is drawn whole (the platform lost the
  // renderer's targets, or something drew over them).
  void Invalidate() {
    _RecordValid = _TargetCurrent = false;
    _UnderlayReady = false;
  }
  bool PartialRedraw() const { return _Partial; }
  // True when the last EndFrame changed the output: the scene or the effects changed (always, without
  // partial redraw).
  bool LastFrameChanged() const { return _Changed; }
  // The boxes of scene pixels the last frame drew (the whole frame for a full frame; none when the
  // scene did not change).
  const std::vector<PixelBox>& LastDamage() const { return _Damage; }
  // The last frame drawn whole from its record into a spare target and read back, leaving the frame
  // target alone (the scene before post effects): every draw in order, nothing hidden skipped and no
  // cached underlay, which is what a frame drawn in part or over a cache must equal. Empty and a log
  // line before the first frame. Valid until the scene's pictures change.
  PixelImage ReadWholeRedraw();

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
  // Where the last frame's frozen part ends, in its draw commands: what lies under its front-most
  // full-frame dim (the dim included) or hidden by its last opaque full-frame cover; 0 when nothing is.
  // While it stays the same, the part under a dim is drawn from a cached picture of it.
  size_t LastUnderlayEnd() const { return _LastRecorded ? _LastRecord.UnderlayEnd() : 0; }
  // True when the last frame drew its underlay from the cached picture.
  bool UnderlayCached() const { return _UnderlayUsed; }
  // Draw calls and triangles of the last frame's scene (the composition not counted).
  const BatchStats& LastFrameStats() const { return _Stats; }
  // Whether the chromatic aberration may be drawn in one shader pass where the renderer has one (the
  // default), or always as the three passes of meshes; both draw the same picture.
  void SetPostShader(bool allowed) { _PostShaderAllowed = allowed; }
  // Whether pictures draw the cheapest way that gives the same pixels (the default): opaque middles
  // without blending, clear ground not at all, texel for pixel with nearest sampling.
  void SetFillSavings(bool on) { _Batch.FillSavings = on; }
  // True when the last composition went through the shader pass.
  bool PostShaderUsed() const { return _PostShaderUsed; }

 private:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  bool EnsureFrameTarget(int width, int height);
  // Draws the parts of `record` that the damage boxes need into `target` (null: the window).
  void DrawDamage(const FrameRecord& record, SDL_Texture* target, const std::vector<PixelBox>& boxes, bool whole);
  // Brings the cached picture of the record's underlay up to date when it is worth it; true when the
  // frame may draw its underlay from it.
  bool PrepareUnderlay();
  PixelImage ReadTarget(SDL_Texture* target, int width, int height);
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
  bool _Drawn = false;  // a frame has been drawn: the driver knows some kinds of draw
  std::vector<SDL_Vertex> _MeshScratch;
  bool _Partial = false;
  bool _Changed = false;
  bool _Recording = false;            // this frame draws into the record
  bool _RecordValid = false;          // _LastRecord is the last frame drawn
  bool _TargetCurrent = false;        // the frame target holds it too (not only the output)
  bool _LastWhole = false;            // the last frame that drew anything drew everything
  bool _LastRecorded = false;         // the last frame was drawn from a record (_LastRecord)
  FrameRecord _Record, _LastRecord;   // the frame being drawn, the last one finished
  std::vector<PixelBox> _Damage;
  // What lies under a full-frame dim, drawn once with the dim into its own target while it stays the same.
  SDL_Texture* _Underlay = nullptr;
  int _UnderlayWidth = 0, _UnderlayHeight = 0;
  uint64_t _UnderlayKey = 0, _UnderlaySeen = 0;  // what the target holds; the last underlay drawn
  bool _UnderlayReady = false, _UnderlayUsed = false;
  bool _PostShaderAllowed = true;
  bool _PostPassTried = false;
  bool _PostShaderUsed = false;
  std::unique_ptr<GlPostPass> _PostPass;  // after _Backend: destroyed while its GL context lives
};

}  // namespace engine
