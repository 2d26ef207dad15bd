// The window backend: a resizable window on the display; frames are composed into its back buffer.
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine {
namespace {

// Owns an SDL window, its renderer and one reference on SDL's video subsystem behind the
// RenderBackend interface. CreateWindowBackend acquires video, window and renderer in that order,
// undoing the earlier steps when a later one fails. The destructor releases them in reverse, so
// both ends must change together.
class WindowBackend final : public RenderBackend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, bool software)
      : _Window(window), _Renderer(renderer), _Software(software), _Name(backend_detail::DescribeRenderer(renderer)) {}
  ~WindowBackend() override {
    // Must come before SDL_DestroyRenderer, which frees the renderer's textures itself and would
    // leave handles to them dangling.
    Texture::ReleaseAllFor(_Renderer);
    SDL_DestroyRenderer(_Renderer);
    SDL_DestroyWindow(_Window);
    // Balances the SDL_InitSubSystem in CreateWindowBackend; SDL counts these calls.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Renderer* Sdl() const override { return _Renderer; }
  SDL_Window* Window() const override { return _Window; }
  SDL_Texture* Output() const override { return nullptr; }
  // Pixels, not the window units Resize takes: with high-DPI at scale 2, an 800x600 window can
  // report 1600x1200.
  void OutputSize(int& width, int& height) const override { SDL_GetRendererOutputSize(_Renderer, &width, &height); }
  bool Resize(int width, int height) override {
    if (width <= 0 || height <= 0) {
      log::Error("renderer: window size must be positive");
      return false;
    }
    SDL_SetWindowSize(_Window, width, height);
    return true;
  }
  bool AdoptFrame(SDL_Texture*&) override { return false; }
  // SDL leaves the back buffer's contents undefined after a present, so each frame must be drawn
  // whole.
  bool OutputPersists() const override { return false; }
  void Present() override { SDL_RenderPresent(_Renderer); }
  const std::string& Name() const override { return _Name; }
  bool IsSoftware() const override { return _Software; }

 private:
  SDL_Window* _Window;
  SDL_Renderer* _Renderer;
  bool _Software;
  std::string _Name;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateWindowBackend(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("renderer: cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
  if (!window) {
    log::Error(std::string("renderer: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool software = false;
  SDL_Renderer* renderer = backend_detail::CreateSdlRenderer(window, true, software);
  if (!renderer) {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the backend owns both handles, and its destructor does the cleanup.
  return std::make_unique<WindowBackend>(window, renderer, software);
}

}  // namespace engine
