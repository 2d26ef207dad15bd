// The start-up floor: the least a game on our stack can do before its first frame. It opens the same
// kind of output the game opens (a window, or a hidden one on SDL's offscreen driver), creates an
// OpenGL SDL renderer, presents one cleared frame, prints "ready" and exits. bench/startup.py runs it
// beside the game as a cold process, so the game's start is judged against this machine's own floor.
//   jx_floor [--headless] [--size WxH]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  bool headless = false;
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) ++i;
    else {
      std::fprintf(stderr, "usage: jx_floor [--headless] [--size WxH]\n");
      return 2;
    }
  }
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "jx_floor: %s\n", SDL_GetError());
    return 1;
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  SDL_Renderer* renderer = nullptr;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); window && !renderer && i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0)
      renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED | (headless ? 0 : SDL_RENDERER_PRESENTVSYNC));
  }
  if (!renderer) {
    std::fprintf(stderr, "jx_floor: no OpenGL renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0x1B, 0x1B, 0x1F, 0xFF);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  // A flush only queues the frame to llvmpipe's threads; reading a pixel back waits until it is drawn,
  // which is where the game's own ready line stands too.
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  std::printf("ready\n");
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
