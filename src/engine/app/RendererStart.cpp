// The renderer made on a thread of its own, handed to the thread that draws with its GL context.
#include "engine/app/RendererStart.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Only where a window may be made on one thread and used on another once handed over (X11, Wayland):
// Windows delivers a window's messages to the thread that made it, macOS wants its windows on the main
// thread, and the browser and Android have their own loop.
#if !defined(__linux__) || defined(__ANDROID__) || defined(__EMSCRIPTEN__)
constexpr bool OnItsOwnThread = false;
#else
constexpr bool OnItsOwnThread = true;
#endif

}  // namespace

RendererStart::RendererStart(bool headless, const std::string& title, int width, int height, bool fullscreen) {
  if (!OnItsOwnThread) {
    Make(headless, title, width, height, fullscreen);
    return;
  }
  _Thread = std::thread([this, headless, title, width, height, fullscreen] {
    Make(headless, title, width, height, fullscreen);
    // A GL context is current on one thread at a time: this one lets it go for the taker's.
    if ((_Context = SDL_GL_GetCurrentContext())) SDL_GL_MakeCurrent(nullptr, nullptr);
    // SDL keeps an error buffer for every thread that set one; it frees those only of its own threads.
    SDL_TLSCleanup();
  });
}

RendererStart::~RendererStart() {
  if (!_Taken) Take();  // destroyed here, with its context current, not on a thread that is gone
}

void RendererStart::Make(bool headless, const std::string& title, int width, int height, bool fullscreen) {
  _Renderer = headless ? Renderer::CreateHeadless(width, height) : Renderer::CreateWindowed(title, width, height);
  if (_Renderer && fullscreen && !headless) SDL_SetWindowFullscreen(_Renderer->Window(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  _Done = true;
}

bool RendererStart::Ready() const { return _Done; }

std::unique_ptr<Renderer> RendererStart::Take() {
  if (_Taken) return nullptr;
  _Taken = true;
  if (_Thread.joinable()) _Thread.join();
  if (_Renderer && _Context) SDL_GL_MakeCurrent(_Renderer->Window(), static_cast<SDL_GLContext>(_Context));
  return std::move(_Renderer);
}

}  // namespace engine
