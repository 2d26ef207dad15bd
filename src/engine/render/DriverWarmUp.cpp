// Throwaway draws of every kind of draw the renderer issues, so the driver compiles their shader
// variants while the game idles rather than on a screen's first frame.
#include "engine/render/DriverWarmUp.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

// Where a draw's colour comes from: plain colour, a picture or text block (RGBA32 uploaded as the
// store's textures are) whose sides are or are not powers of two, or a frame-sized target (the frame,
// the cached layer under a dim) drawn back into another.
enum class Source { Plain, Picture, Target };

struct Kind {
  Source From;
  bool PowerOfTwoWide, PowerOfTwoHigh;
  SDL_BlendMode Blend;
  SDL_ScaleMode Filter;
};

// What GeometryBatch draws (pictures and plain colour, opaque without blending, texel-for-texel ones
// nearest) and what Renderer composes (the frame and the underlay, copied, added or blended).
constexpr std::array<Kind, 24> Kinds = [] {
  std::array<Kind, 24> k{};
  size_t n = 0;
  // Pictures first: a screen is mostly pictures and text, and the commonest sizes are not powers of two.
  for (SDL_ScaleMode filter : {SDL_ScaleModeLinear, SDL_ScaleModeNearest})
    for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE})
      for (int pot = 0; pot < 4; ++pot) k[n++] = {Source::Picture, (pot & 1) != 0, (pot & 2) != 0, blend, filter};
  k[n++] = {Source::Plain, false, false, SDL_BLENDMODE_BLEND, SDL_ScaleModeLinear};
  k[n++] = {Source::Plain, false, false, SDL_BLENDMODE_NONE, SDL_ScaleModeLinear};
  for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
    for (SDL_ScaleMode filter : {SDL_ScaleModeNearest, SDL_ScaleModeLinear}) k[n++] = {Source::Target, false, false, blend, filter};
  return k;
}();

constexpr int Pot = 16, Npot = 12;

// The scratch target, a frame target's format, and the sources, made for one step and freed after it.
struct Scratch {
  SDL_Renderer* R;
  SDL_Texture* Out = nullptr;
  std::array<SDL_Texture*, 4> Pictures{};  // by power-of-two wide | high << 1
  SDL_Texture* FrameLike = nullptr;

  explicit Scratch(SDL_Renderer* r) : R(r) {
    Out = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Pot, Pot);
  }
  ~Scratch() {
    for (SDL_Texture* t : Pictures)
      if (t) SDL_DestroyTexture(t);
    if (FrameLike) SDL_DestroyTexture(FrameLike);
    if (Out) SDL_DestroyTexture(Out);
  }
  SDL_Texture* Picture(bool wide, bool high) {
    SDL_Texture*& t = Pictures[(wide ? 1 : 0) | (high ? 2 : 0)];
    if (!t) {
      // A surface as the store hands over, so SDL picks the same texture format as for a real picture.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, wide ? Pot : Npot, high ? Pot : Npot, 32, SDL_PIXELFORMAT_RGBA32);
      if (!s) return nullptr;
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 180, 120, 128));
      t = SDL_CreateTextureFromSurface(R, s);
      SDL_FreeSurface(s);
    }
    return t;
  }
  SDL_Texture* Target() {
    if (!FrameLike) FrameLike = SDL_CreateTexture(R, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Npot, Npot);
    return FrameLike;
  }
};

void Draw(Scratch& s, const Kind& k) {
  SDL_Texture* from = nullptr;
  if (k.From == Source::Picture) from = s.Picture(k.PowerOfTwoWide, k.PowerOfTwoHigh);
  else if (k.From == Source::Target) from = s.Target();
  if (k.From != Source::Plain && !from) return;
  if (from) {
    SDL_SetTextureBlendMode(from, k.Blend);
    SDL_SetTextureScaleMode(from, k.Filter);
  } else {
    SDL_SetRenderDrawBlendMode(s.R, k.Blend);
  }
  const SDL_Color c{255, 255, 255, 200};
  const float e = static_cast<float>(Pot);
  const SDL_Vertex quad[4] = {{{0, 0}, c, {0, 0}}, {{e, 0}, c, {1, 0}}, {{e, e}, c, {1, 1}}, {{0, e}, c, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(s.R, from, quad, 4, indices, 6);
  // The driver compiles when the queued draw reaches it: here, inside this step's time.
  SDL_RenderFlush(s.R);
}

}  // namespace

size_t DriverWarmUp::KindCount() { return Kinds.size(); }

bool DriverWarmUp::Step(SDL_Renderer* renderer, double budgetMs) {
  if (Done() || !renderer) return Done();
  const Uint64 start = SDL_GetPerformanceCounter();
  const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer);
  if (clipped) SDL_RenderGetClipRect(renderer, &clip);
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  {
    Scratch scratch(renderer);
    if (!scratch.Out || SDL_SetRenderTarget(renderer, scratch.Out) != 0) {
      _Next = Kinds.size();  // a renderer without targets draws none of these kinds either
    } else {
      SDL_RenderSetClipRect(renderer, nullptr);
      do Draw(scratch, Kinds[_Next++]);
      while (!Done() && static_cast<double>(SDL_GetPerformanceCounter() - start) / perMs < budgetMs);
    }
    SDL_SetRenderTarget(renderer, target);
  }
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  return Done();
}

}  // namespace engine
