// Pictures: a texture keeps its pixels on the CPU until a renderer first draws it (so assets load and
// text lays out without a window), and a sprite is a region of a texture with nine-slice borders.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
 public:
  // Takes ownership of a surface (converted to RGBA32 when it is not); null gives an empty texture.
  explicit Texture(SDL_Surface* surface);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _Width; }
  int Height() const { return _Height; }
  // True when every pixel is fully opaque (a picture without an alpha channel, or one whose alpha is
  // all 255): drawn with an opaque tint it needs no blending.
  bool Opaque() const { return _Opaque; }
  // True when every pixel has the same colour (a white square tinted into a dim layer): drawn as
  // plain colour of SolidColor() it looks the same and samples nothing.
  bool Solid() const { return _Solid; }
  Color SolidColor() const { return _SolidColor; }
  // The pixels, while they are still on the CPU (before the first upload, or always when kept).
  SDL_Surface* Surface() const { return _Surface; }
  // Keeps the CPU pixels after upload (tests that read pixels back, screenshots of textures).
  void SetKeepPixels(bool keep) { _KeepPixels = keep; }
  // The GPU texture for `renderer`, uploaded on first use; null when upload failed or when the pixels
  // were already handed to another renderer and freed.
  SDL_Texture* Upload(SDL_Renderer* renderer);
  // True once the CPU pixels were freed and the GPU copy went with its renderer: nothing left to draw.
  bool Lost() const { return !_Surface && !_Texture && _Width > 0; }
  // Frees every GPU copy made for `renderer`; the renderer calls it before it is destroyed, so no
  // texture outlives the SDL renderer that owns its GPU copy.
  static void ReleaseAllFor(SDL_Renderer* renderer);

 private:
  SDL_Surface* _Surface = nullptr;
  SDL_Texture* _Texture = nullptr;
  SDL_Renderer* _Owner = nullptr;
  int _Width = 0, _Height = 0;
  bool _KeepPixels = false;
  bool _Opaque = false;
  bool _Solid = false;
  Color _SolidColor;
  void ReleaseGpu();
};

struct Sprite {
  std::string Name;
  std::shared_ptr<Texture> Tex;
  Rect PixelRect;                      // region inside the texture, in pixels, y down from the top-left
  float BorderLeft = 0, BorderBottom = 0, BorderRight = 0, BorderTop = 0;  // nine-slice borders, pixels
  bool HasBorder() const { return BorderLeft > 0 || BorderBottom > 0 || BorderRight > 0 || BorderTop > 0; }
  Vec2 Size() const { return {PixelRect.W, PixelRect.H}; }
};

}  // namespace engine
