// Pictures: a texture keeps its pixels on the CPU until a renderer first draws it (so assets load and
// text lays out without a window), and a sprite is a region of a texture with nine-slice borders. A
// texture's pixels may still be decoding on another thread: its size is known, and the first use of
// its pixels waits for them.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// What a decode on another thread hands back: RGBA32 pixels, or null and why.
struct DecodedPixels {
  SDL_Surface* Surface = nullptr;
  std::string Error;
  bool Opaque = false;  // the source had no alpha channel, so there is no need to look for one
};

class Texture {
 public:
  // Takes ownership of a surface (converted to RGBA32 when it is not); null gives an empty texture.
  // `opaque` says the pixels are known to have no transparency (a source without an alpha channel).
  explicit Texture(SDL_Surface* surface, bool opaque = false);
  // A width x height texture whose pixels arrive through `pixels` (owned once they do). A failed decode
  // is logged on the thread that first needs the pixels, and the texture then has nothing to draw.
  Texture(int width, int height, std::shared_future<DecodedPixels> pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _Width; }
  int Height() const { return _Height; }
  // A number no other texture of this process ever had: a texture freed and another made at the same
  // address must not pass for the same picture when frames are compared.
  uint64_t Serial() const { return _Serial; }
  // True when every pixel is fully opaque (a picture without an alpha channel, or one whose alpha is
  // all 255): drawn with an opaque tint it needs no blending. Waits for pixels still decoding.
  bool Opaque() const {
    Resolve();
    return _Opaque;
  }
  // True when every pixel has the same colour (a white square tinted into a dim layer): drawn as
  // plain colour of SolidColor() it looks the same and samples nothing.
  bool Solid() const {
    Resolve();
    return _Solid;
  }
  Color SolidColor() const { return _SolidColor; }
  // A rectangle of texels, all fully opaque, in a picture that has transparency elsewhere (a framed
  // panel's middle, a button's face): [X0, X1) × [Y0, Y1), rows from the top; empty when there is none
  // worth noting. Drawn with an opaque tint, that part needs no blending. Waits for pixels still decoding.
  struct TexelBox {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  };
  TexelBox OpaqueBox() const {
    Resolve();
    return _OpaqueBox;
  }
  // The texels that are not fully clear, as a box (the whole picture when it has no transparency; a
  // picture of a small thing on a large clear ground gives a small box): drawn outside it, a picture
  // changes nothing. Waits for pixels still decoding.
  TexelBox VisibleBox() const {
    Resolve();
    return _VisibleBox;
  }
  // The pixels, while they are still on the CPU (before the first upload, or always when kept); waits
  // for pixels still decoding.
  SDL_Surface* Surface() const {
    Resolve();
    return _Surface;
  }
  // True while the pixels are still being decoded elsewhere.
  bool Decoding() const {
    return _Pending.valid() && _Pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }
  // Keeps the CPU pixels after upload (tests that read pixels back, screenshots of textures).
  void SetKeepPixels(bool keep) { _KeepPixels = keep; }
  // The GPU texture for `renderer`, uploaded on first use; null when upload failed or when the pixels
  // were already handed to another renderer and freed.
  SDL_Texture* Upload(SDL_Renderer* renderer);
  // True once the CPU pixels were freed and the GPU copy went with its renderer: nothing left to draw.
  bool Lost() const { return !_Pending.valid() && !_Surface && !_Texture && _Width > 0; }
  // Frees every GPU copy made for `renderer`; the renderer calls it before it is destroyed, so no
  // texture outlives the SDL renderer that owns its GPU copy.
  static void ReleaseAllFor(SDL_Renderer* renderer);

 private:
  // Takes the decoded pixels once they are there (waiting for them); main thread only.
  void Resolve() const;
  mutable std::shared_future<DecodedPixels> _Pending;
  mutable SDL_Surface* _Surface = nullptr;
  SDL_Texture* _Texture = nullptr;
  SDL_Renderer* _Owner = nullptr;
  int _Width = 0, _Height = 0;
  bool _KeepPixels = false;
  uint64_t _Serial = NextSerial();
  static uint64_t NextSerial();
  // Known once the pixels are: set where they are adopted (the constructor or Resolve).
  mutable bool _Opaque = false;
  mutable bool _Solid = false;
  mutable Color _SolidColor;
  mutable TexelBox _OpaqueBox, _VisibleBox;
  // Converts to RGBA32 and classifies; `opaque` says the source had no alpha at all.
  void Adopt(SDL_Surface* surface, bool opaque) const;
  void ReleaseGpu();
};

struct Sprite {
  std::string Name;
  std::shared_ptr<Texture> Tex;
  Rect PixelRect;                      // region inside the texture, in pixels, y down from the top-left
  float BorderLeft = 0, BorderBottom = 0, BorderRight = 0, BorderTop = 0;  // nine-slice borders, pixels
  // Pixels of the texture per canvas unit: 1 for a picture at the reference size, 0.5 for its half-size
  // variant, so that a variant keeps the size (and borders) the layouts were made for.
  float PixelsPerUnit = 1;
  bool HasBorder() const { return BorderLeft > 0 || BorderBottom > 0 || BorderRight > 0 || BorderTop > 0; }
  // Size in canvas units.
  Vec2 Size() const { return {PixelRect.W / PixelsPerUnit, PixelRect.H / PixelsPerUnit}; }
};

}  // namespace engine
