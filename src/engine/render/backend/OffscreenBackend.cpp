// The headless backend: SDL's offscreen video driver gives an OpenGL context through EGL (llvmpipe when
// there is no GPU); frames are composed into a target texture, since the context's own surface cannot
// change size.
#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {
namespace {

// Returns null after logging SDL's error, so its callers only have to undo their own work.
SDL_Texture* MakeOutput(SDL_Renderer* renderer, int width, int height) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    log::Error(std::string("renderer: cannot create the headless output: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // it may be handed back as a frame target
  return t;
}

// Owns the window, the renderer, the output texture and one reference on SDL's video subsystem.
// The factory makes them all beforehand, so the constructor has no failure to report.
class OffscreenBackend final : public RenderBackend {
 public:
  OffscreenBackend(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* output, int width, int height, bool software)
      : _Window(window), _Renderer(renderer), _Output(output), _Width(width), _Height(height), _Software(software),
        _Name(backend_detail::DescribeRenderer(renderer)) {}
  ~OffscreenBackend() override {
    // The order matters: destroying an SDL renderer frees its textures too, so GPU copies held by
    // Texture objects and the output go first, then the renderer, then its window, and the video
    // subsystem last.
    Texture::ReleaseAllFor(_Renderer);
    SDL_DestroyTexture(_Output);
    SDL_DestroyRenderer(_Renderer);
    SDL_DestroyWindow(_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Renderer* Sdl() const override { return _Renderer; }
  SDL_Window* Window() const override { return _Window; }
  SDL_Texture* Output() const override { return _Output; }
  void OutputSize(int& width, int& height) const override {
    width = _Width;
    height = _Height;
  }
  // The new texture is made before the old one is touched, so a failure leaves the previous output
  // and size in use. The old picture is not copied across.
  bool Resize(int width, int height) override {
    if (width <= 0 || height <= 0) {
      log::Error("renderer: output size must be positive");
      return false;
    }
    if (width == _Width && height == _Height) return true;
    SDL_Texture* output = MakeOutput(_Renderer, width, height);
    if (!output) return false;
    // The old output may still be the current render target, so it is unbound before it is
    // destroyed.
    SDL_SetRenderTarget(_Renderer, nullptr);
    SDL_DestroyTexture(_Output);
    _Output = output;
    _Width = width;
    _Height = height;
    return true;
  }
  // Ownership changes hands by swapping pointers: the caller now holds the old output, which has
  // the same size. With a 540 × 960 output, a 270 × 480 frame is refused and stays with the
  // caller.
  bool AdoptFrame(SDL_Texture*& frame) override {
    int w = 0, h = 0;
    if (!frame || SDL_QueryTexture(frame, nullptr, nullptr, &w, &h) != 0 || w != _Width || h != _Height) return false;
    std::swap(frame, _Output);
    return true;
  }
  bool OutputPersists() const override { return true; }
  // With batching on, SDL holds draw commands back until a flush; there is no window to swap here.
  void Present() override { SDL_RenderFlush(_Renderer); }
  const std::string& Name() const override { return _Name; }
  bool IsSoftware() const override { return _Software; }

 private:
  SDL_Window* _Window;
  SDL_Renderer* _Renderer;
  SDL_Texture* _Output;
  int _Width, _Height;
  bool _Software;
  std::string _Name;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateOffscreenBackend(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Error("renderer: output size must be positive");
    return nullptr;
  }
  // The driver can only be chosen before video starts; override priority beats an SDL_VIDEODRIVER
  // set in the environment.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // SDL counts these starts, so each later failure path and the destructor give back exactly one.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("renderer: cannot start SDL's offscreen video: ") + SDL_GetError());
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") != 0)
    log::Info(std::string("renderer: video already runs on '") + (driver ? driver : "?") +
              "'; headless frames use a hidden window on it");
  SDL_Window* window = SDL_CreateWindow("headless", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  // Without the OpenGL flag a window may still open where GL is missing, which leaves the software
  // renderer a chance.
  if (!window) window = SDL_CreateWindow("headless", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (!window) {
    log::Error(std::string("renderer: cannot create the headless window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool software = false;
  SDL_Renderer* renderer = backend_detail::CreateSdlRenderer(window, false, software);
  SDL_Texture* output = renderer ? MakeOutput(renderer, width, height) : nullptr;
  // A null output covers both a failed renderer and a failed texture.
  if (!output) {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<OffscreenBackend>(window, renderer, output, width, height, software);
}

}  // namespace engine
