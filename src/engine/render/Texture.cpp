// Textures: CPU pixels until the first upload, then a GPU copy owned by one SDL renderer. Every
// uploaded texture is listed so a renderer going away can take its GPU copies with it.
#include "engine/render/Texture.h"

#include <SDL.h>

#include <atomic>
#include <algorithm>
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

// Whether every pixel's alpha is at its maximum (unless `opaque` is already known) and whether every
// pixel is the same, in one read that stops once neither can hold (for a cut-out, in its first row;
// for a picture known opaque, at its first change of colour).
void Inspect(const SDL_Surface* s, bool& opaque, bool& solid) {
  const Uint32 mask = s->format->Amask;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  const bool known = opaque;
  solid = true;
  opaque = true;
  for (int y = 0; y < s->h && ((opaque && !known) || solid); ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    Uint32 all = mask, same = 0;
    for (int x = 0; x < s->w; ++x) {
      all &= row[x];
      same |= row[x] ^ first;
    }
    opaque = opaque && all == mask;
    solid = solid && same == 0;
  }
  opaque = opaque || known;
}
// The largest rectangle of opaque texels found around the picture's middle: each row's opaque run
// through the middle column, then rows taken up or down (the side whose run is wider first) while the
// rectangle grows. It reads only the opaque middle and its edges, so a cut-out with a see-through
// middle costs one texel.
Texture::TexelBox OpaqueMiddle(const SDL_Surface* s) {
  const int w = s->w, h = s->h, cx = w / 2, cy = h / 2;
  const auto opaque = [s](int x, int y) {
    return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] == 255;  // RGBA32: alpha last
  };
  if (w < 3 || h < 3 || !opaque(cx, cy)) return {};
  std::vector<int> left(h, 0), right(h, 0);
  int top = cy, bottom = cy + 1;
  for (int y = cy; y >= 0 && opaque(cx, y); top = y--) {
    int l = cx, r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < w && opaque(r, y)) ++r;
    left[y] = l;
    right[y] = r;
  }
  for (int y = cy + 1; y < h && opaque(cx, y); bottom = ++y) {
    int l = cx, r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < w && opaque(r, y)) ++r;
    left[y] = l;
    right[y] = r;
  }
  Texture::TexelBox best{left[cy], cy, right[cy], cy + 1};
  int l = left[cy], r = right[cy], y0 = cy, y1 = cy + 1;
  long long bestArea = static_cast<long long>(r - l);
  while (y0 > top || y1 < bottom) {
    const int upWidth = y0 > top ? std::min(r, right[y0 - 1]) - std::max(l, left[y0 - 1]) : -1;
    const int downWidth = y1 < bottom ? std::min(r, right[y1]) - std::max(l, left[y1]) : -1;
    const int row = upWidth >= downWidth ? --y0 : y1++;
    l = std::max(l, left[row]);
    r = std::min(r, right[row]);
    if (const long long area = static_cast<long long>(r - l) * (y1 - y0); area > bestArea) {
      bestArea = area;
      best = {l, y0, r, y1};
    }
  }
  return best;
}
// The box of texels with any alpha, read from each side inwards until a texel shows: a picture
// with visible edges costs a row and a column or two.
Texture::TexelBox VisibleBounds(const SDL_Surface* s) {
  const auto alpha = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3]; };
  const auto rowShows = [&](int y) {
    for (int x = 0; x < s->w; ++x)
      if (alpha(x, y)) return true;
    return false;
  };
  int y0 = 0, y1 = s->h;
  while (y0 < y1 && !rowShows(y0)) ++y0;
  if (y0 == y1) return {};
  while (!rowShows(y1 - 1)) --y1;
  const auto columnShows = [&](int x) {
    for (int y = y0; y < y1; ++y)
      if (alpha(x, y)) return true;
    return false;
  };
  int x0 = 0, x1 = s->w;
  while (!columnShows(x0)) ++x0;
  while (!columnShows(x1 - 1)) --x1;
  return {x0, y0, x1, y1};
}
}  // namespace

uint64_t Texture::NextSerial() {
  // Textures are made on the main thread and, while the renderer starts, on its thread too.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

Texture::Texture(SDL_Surface* surface, bool opaque) {
  if (!surface) return;
  Adopt(surface, opaque);
  if (!_Surface) return;
  _Width = _Surface->w;
  _Height = _Surface->h;
}

void Texture::Adopt(SDL_Surface* surface, bool opaque) const {
  // A format without alpha and without a colour key is opaque by construction; no need to look.
  const bool opaqueFormat = opaque || (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) &&
                                       !surface->format->palette && !SDL_HasColorKey(surface));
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
  _Opaque = opaqueFormat;
  _Solid = false;
  if (!SDL_MUSTLOCK(surface) && surface->w > 0 && surface->h > 0) {
    bool isOpaque = opaqueFormat, solid = false;
    Inspect(surface, isOpaque, solid);
    _Opaque = isOpaque;
    _Solid = solid;
    _OpaqueBox = !isOpaque && !solid ? OpaqueMiddle(surface) : TexelBox{};
    _VisibleBox = !isOpaque && !solid ? VisibleBounds(surface) : TexelBox{0, 0, surface->w, surface->h};
    if (solid) {
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(*static_cast<const Uint32*>(surface->pixels), surface->format, &r, &g, &b, &a);
      _SolidColor = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
  }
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
  Adopt(decoded.Surface, decoded.Opaque);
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
