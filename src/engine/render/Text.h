// Text: the style a text element asks for, and the text service that parses rich text, wraps it in
// a rectangle (CJK breaks between characters) and rasterises it into a cached texture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct _TTF_Font;

namespace engine {

// The bytes of a font file, shared by every size opened from it.
struct FontData {
  std::string Name;
  std::vector<unsigned char> Bytes;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  std::shared_ptr<const FontData> Font;
  int Size = 36;                  // canvas units
  Color TextColor = Color::White();
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool Wrap = true;               // wrap inside the rect's width; otherwise one line per line break
  bool Rich = true;               // interpret <color=#RRGGBB>, <b>, <size=N>
  bool Bold = false;
  float LineSpacing = 1.0f;
  float OutlineWidth = 0;         // canvas units; 0 = none
  Color OutlineColor = Color::Black();
  bool Shadow = false;
  Vec2 ShadowOffset{2, -2};
  Color ShadowColor{0, 0, 0, 0.5f};
};

// One laid-out run of characters with one style, on one line.
struct TextRun {
  std::string Utf8;
  Color RunColor;
  int Size;
  bool Bold;
  float X;      // canvas units from the line's left edge
  float Width;
};

struct TextLine {
  std::vector<TextRun> Runs;
  float Width = 0;
  float Height = 0;
};

struct TextLayout {
  std::vector<TextLine> Lines;
  Vec2 Size;    // bounding size of all lines, canvas units
};

// A rasterised text block: the texture and where it sits inside the element's rect.
struct TextImage {
  std::shared_ptr<Texture> Tex;
  Rect Local;   // rect, in the element's local units relative to its rect's bottom-left corner
};

// Where a laid-out block of `blockSize` sits in a rect of `rectSize` (relative to its bottom-left).
Rect AlignBlock(TextAnchor anchor, Vec2 rectSize, Vec2 blockSize);
// Left edge of a line `lineWidth` wide inside a block `blockWidth` wide.
float AlignLine(TextAnchor anchor, float blockWidth, float lineWidth);

class TextMetrics;

// The text service (one per runtime: `Runtime::Current().Service<TextService>()`, or standalone):
// fonts opened from FontData per pixel size, layout in canvas units, rasterised blocks cached.
// Needs no window; the textures it makes upload to whichever renderer draws them first.
class TextService {
 public:
  TextService();
  ~TextService();
  TextService(const TextService&) = delete;
  TextService& operator=(const TextService&) = delete;

  // Lines and runs of `text` wrapped in `width` canvas units (style.Wrap, width > 0), sizes in canvas
  // units; cached, so asking every frame is cheap; empty without a font (logged once).
  TextLayout Layout(const std::string& text, const TextStyle& style, float width);
  // The block rasterised at `pixelsPerUnit` (canvas units × pixels per unit = texture pixels) and
  // placed in a rect of `rectSize` by the style's alignment; cached. Colours are baked in: fade by
  // drawing the image with a vertex alpha. Null texture for empty text or without a font.
  TextImage Render(const std::string& text, const TextStyle& style, Vec2 rectSize, float pixelsPerUnit);

  // A face for the characters a text's own font lacks (text from outside the game: a nickname, a
  // typed seed), loaded by `load` the first time one is met. Each character is set in the text's font
  // when it has it, else in the fallback; without one it shows the font's missing-glyph box.
  void SetFallback(std::function<std::shared_ptr<const FontData>()> load);

  // Bound on the bytes of cached blocks (RGBA pixels); the least recently used go first.
  void SetCacheLimit(size_t bytes);
  size_t CacheBytes() const { return _CacheBytes; }
  size_t CachedBlocks() const { return _Cache.size(); }
  // Forgets cached layouts and blocks and closes every font.
  void Clear();

 private:
  struct FontKey {
    const FontData* Font;
    bool Bold;
    int Outline;
    auto operator<=>(const FontKey&) const = default;
  };
  struct OpenFont;
  struct CacheEntry {
    std::string Key;
    TextImage Image;  // Local relative to the block's bottom-left corner
    Vec2 BlockSize;
    size_t Bytes = 0;
    std::shared_ptr<const FontData> Font;  // keeps the font's address, part of the key, from being reused
  };
  friend class TtfMetrics;

  // The font in a style set to a pixel size (to an eighth of a pixel), opened on first use; null when
  // it cannot be opened (logged). One face per font and style is resized as asked, so the face is
  // valid until the next call for the same font and style.
  ::_TTF_Font* Font(const std::shared_ptr<const FontData>& font, float pixels, bool bold, int outline);
  // The face layout measures `font` with (regular, no outline), at a pixel size to an eighth: one
  // open face per font whose size is changed as asked, so measuring at the canvas size opens nothing
  // beside the faces that draw at the screen's density. Valid until the next call for this font.
  ::_TTF_Font* Measuring(const std::shared_ptr<const FontData>& font, float pixels);
  // `main` when it has `code` (or nothing has it), else the fallback's measuring face, at `pixels`.
  ::_TTF_Font* MeasuringFaceFor(::_TTF_Font* main, uint32_t code, float pixels);
  // Opens `font` at `eighths` of a pixel with light hinting, choosing its face once; null (logged) when
  // it cannot be opened.
  ::_TTF_Font* Open(const std::shared_ptr<const FontData>& font, int eighths);
  TextImage Rasterise(const TextLayout& layout, const TextStyle& style, float pixelsPerUnit);
  // The fallback at a pixel size and style, loaded on first need; null without one.
  ::_TTF_Font* FallbackFont(float pixels, bool bold, int outline);
  // The face to set `code` in: `main` when it has the glyph (or nothing has it), else the fallback.
  ::_TTF_Font* FaceFor(::_TTF_Font* main, uint32_t code, float pixels, bool bold, int outline);
  void Evict();
  // Forgets what was cached under `font`'s address when an earlier font that lived there has died.
  void TrackFont(const std::shared_ptr<const FontData>& font);

  std::map<FontKey, std::unique_ptr<OpenFont>> _Fonts;
  std::map<const FontData*, std::unique_ptr<OpenFont>> _Measuring;  // LastUse holds the size in eighths
  unsigned long long _FontClock = 0;  // orders the open fonts by last use
  struct CachedLayout {
    std::shared_ptr<const FontData> Font;  // keeps the font's address, part of the key, from being reused
    TextLayout Layout;
  };
  std::unordered_map<std::string, CachedLayout> _Layouts;  // by text and style; emptied when it grows large
  std::unordered_map<std::string, float> _Widths;          // measured pieces by font, size and text
  std::map<const FontData*, long> _Faces;  // face chosen in a font collection
  std::map<const FontData*, std::weak_ptr<const FontData>> _Seen;
  std::list<CacheEntry> _Cache;            // most recently used first
  std::unordered_map<std::string, std::list<CacheEntry>::iterator> _CacheIndex;
  size_t _CacheBytes = 0;
  size_t _CacheLimit = 12u << 20;
  bool _WarnedNoFont = false;
  std::function<std::shared_ptr<const FontData>()> _LoadFallback;
  std::shared_ptr<const FontData> _Fallback;
};

}  // namespace engine
