// What both backends share: choosing the SDL render driver (OpenGL first) and naming what was chosen.
#include "engine/render/backend/RenderBackend.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/backend/RasterThreads.h"

namespace engine::backend_detail {
namespace {
int FindDriver(const char* name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}
}  // namespace

SDL_Renderer* CreateSdlRenderer(SDL_Window* window, bool vsync, bool& software) {
  // Naming a driver turns SDL's command batching off unless it is asked for; we never issue raw GL
  // calls between SDL's, so batching is safe and it is what keeps llvmpipe frames cheap.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  for (const char* driver : {"opengl", "opengles2"}) {
    const int index = FindDriver(driver);
    if (index < 0) continue;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, index, flags)) {
      software = false;
      raster_threads::Spread();  // the driver's threads exist once its context does
      return r;
    }
    log::Warning(std::string("renderer: ") + driver + " unavailable: " + SDL_GetError());
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) log::Warning("renderer: no OpenGL renderer, falling back to SDL's software renderer");
    return r;
  }
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)) {
    log::Warning("renderer: no accelerated renderer, falling back to SDL's software renderer");
    software = true;
    return r;
  }
  log::Error(std::string("renderer: cannot create any SDL renderer: ") + SDL_GetError());
  return nullptr;
}

std::string DescribeRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
  std::string name = info.name;
  if (name == "opengl" || name == "opengles2") {
    // The GL context is current on this thread once SDL made the renderer.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* gl = getString(GlRenderer)) name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
  }
  return name;
}

}  // namespace engine::backend_detail
