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
}  // namespace

uint64_t Texture::NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

Texture::Texture(SDL_Surface* surface) {
  if (!surface) return;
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
  _Width = surface->w;
  _Height = surface->h;
}

Texture::Texture(int width, int height, std::shared_future<DecodedPixels> pixels)
    : _Pending(std::move(pixels)), _Width(width), _Height(height) {}

void Texture::Resolve() const {
  if (!_Pending.valid()) return;
  DecodedPixels decoded = _Pending.get();
  _Pending = {};
  if (!decoded.Surface) {
    log::Error(decoded.Error);
    return;
  }
  if (decoded.Surface->w != _Width || decoded.Surface->h != _Height) {
    log::Error("texture: decoded pixels are " + std::to_string(decoded.Surface->w) + "x" +
               std::to_string(decoded.Surface->h) + ", not the " + std::to_string(_Width) + "x" +
               std::to_string(_Height) + " its header gave; not drawn");
    SDL_FreeSurface(decoded.Surface);
    return;
  }
  _Surface = decoded.Surface;
}

Texture::~Texture() {
  Resolve();  // pixels still decoding are freed with the texture, not leaked by the decoder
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
  Resolve();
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
