// Where frames end up: a resizable window on the display, or an offscreen target for headless runs.
// Everything that differs between the two lives behind this seam; the renderer above it is one path.
#pragma once
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual SDL_Renderer* Sdl() const = 0;
  // The window frames are presented to; the hidden one behind the GL context when headless.
  virtual SDL_Window* Window() const = 0;
  // Where finished frames are composed: null for the window's back buffer.
  virtual SDL_Texture* Output() const = 0;
  // Size of the output in pixels.
  virtual void OutputSize(int& width, int& height) const = 0;
  // Changes the output size in pixels; false (and a log line) when it cannot.
  virtual bool Resize(int width, int height) = 0;
  // Takes `frame`, a finished target texture of the output's size, as the output itself and hands the
  // previous output back in `frame` for the next frame to draw into; false when the output is not a
  // texture (a window), which leaves `frame` untouched. Saves a full-screen copy when no effect is on.
  virtual bool AdoptFrame(SDL_Texture*& frame) = 0;
  // True when the output keeps its pixels after Present (a texture), so they can be read back as they are.
  virtual bool OutputPersists() const = 0;
  // Shows the composed frame (headless: makes sure the queued work is submitted).
  virtual void Present() = 0;
  // SDL render driver and, for OpenGL, the GL renderer string ("opengl (llvmpipe ...)").
  virtual const std::string& Name() const = 0;
  // True when frames are drawn by SDL's software renderer instead of OpenGL.
  virtual bool IsSoftware() const = 0;
};

// A shown, resizable window of the given size with an accelerated renderer (software if none can be
// made, logged); null and a log line when no window can be opened.
std::unique_ptr<RenderBackend> CreateWindowBackend(const std::string& title, int width, int height);
// SDL's offscreen video driver with the OpenGL renderer (llvmpipe without a GPU), drawing into a
// target texture of the given size; the software renderer only when OpenGL fails (logged); null and a
// log line when neither works.
std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height);

namespace backend_detail {
// Creates a renderer for `window`, OpenGL (or OpenGL ES) first, the software renderer as a logged
// fallback; sets `software` accordingly; null when none can be made.
SDL_Renderer* CreateSdlRenderer(SDL_Window* window, bool vsync, bool& software);
// "opengl (llvmpipe (LLVM 15.0.6, 256 bits))", "software", ...
std::string DescribeRenderer(SDL_Renderer* renderer);
}  // namespace backend_detail

}  // namespace engine
