// Textures: CPU pixels until the first upload, then a GPU copy owned by one SDL renderer. Every
// uploaded texture is listed so a renderer going away can take its GPU copies with it.
#include "engine/render/Texture.h"

#include <SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Textures that hold a GPU copy; main thread only, like every SDL render call.
std::unordered_set<Texture*>& Uploaded() {
  static std::unordered_set<Texture*> set;
  return set;
}

// Every pixel's alpha at its maximum; stops at the first that is not, which for a cut-out is in its
// first row, so only truly opaque pictures are read through.
bool AllOpaque(const SDL_Surface* s) {
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 all = mask;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    if (all != mask) return false;
  }
  return true;
}
}  // namespace

Texture::Texture(SDL_Surface* surface) {
  if (!surface) return;
  // A format without alpha and without a colour key is opaque by construction; no need to look.
  const bool opaqueFormat = !SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && !surface->format->palette &&
                            !SDL_HasColorKey(surface);
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
      log::Error(std::string("texture: cannot convert pixels to RGBA: ") + SDL_GetError());
      return;
    }
    surface = converted;
  }
  _Surface = surface;
  _Opaque = opaqueFormat || (SDL_MUSTLOCK(surface) ? false : AllOpaque(surface));
  _Width = surface->w;
  _Height = surface->h;
}

Texture::~Texture() {
  ReleaseGpu();
  if (_Surface) SDL_FreeSurface(_Surface);
}

void Texture::ReleaseGpu() {
  if (!_Texture) return;
  SDL_DestroyTexture(_Texture);
  _Texture = nullptr;
  _Owner = nullptr;
  Uploaded().erase(this);
}

SDL_Texture* Texture::Upload(SDL_Renderer* renderer) {
  if (_Texture && _Owner == renderer) return _Texture;
  if (!_Surface || !renderer) return nullptr;
  ReleaseGpu();
  _Texture = SDL_CreateTextureFromSurface(renderer, _Surface);
  if (!_Texture) {
    log::Error(std::string("texture: upload failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(_Texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(_Texture, SDL_ScaleModeLinear);
  _Owner = renderer;
  Uploaded().insert(this);
  if (!_KeepPixels) {
    SDL_FreeSurface(_Surface);
    _Surface = nullptr;
  }
  return _Texture;
}

void Texture::ReleaseAllFor(SDL_Renderer* renderer) {
  std::vector<Texture*> owned;
  for (Texture* t : Uploaded())
    if (t->_Owner == renderer) owned.push_back(t);
  for (Texture* t : owned) t->ReleaseGpu();
}

}  // namespace engine
