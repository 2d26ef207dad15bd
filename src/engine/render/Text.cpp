// The text service: SDL_ttf fonts per (font, bold, outline) set to each size asked for, layout through TextWrap in
// canvas units, and rasterised blocks composed on the CPU and kept in a bounded LRU cache.
#include "engine/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/RichText.h"
#include "engine/render/TextWrap.h"

namespace engine {

Rect AlignBlock(TextAnchor anchor, Vec2 rectSize, Vec2 blockSize) {
  const int a = static_cast<int>(anchor);
  const int column = a % 3, row = a / 3;  // row 0 = upper, 1 = middle, 2 = lower
  const float x = column == 0 ? 0 : column == 1 ? (rectSize.X - blockSize.X) / 2 : rectSize.X - blockSize.X;
  const float y = row == 0 ? rectSize.Y - blockSize.Y : row == 1 ? (rectSize.Y - blockSize.Y) / 2 : 0;
  return {x, y, blockSize.X, blockSize.Y};
}

float AlignLine(TextAnchor anchor, float blockWidth, float lineWidth) {
  const int column = static_cast<int>(anchor) % 3;
  return column == 0 ? 0 : column == 1 ? (blockWidth - lineWidth) / 2 : blockWidth - lineWidth;
}

struct TextService::OpenFont {
  std::shared_ptr<const FontData> Data;  // the bytes SDL_ttf reads from for the font's whole life
  TTF_Font* Font = nullptr;
  int Eighths = 0;  // the size it is set to
  unsigned long long LastUse = 0;
  ~OpenFont() {
    if (Font) TTF_CloseFont(Font);
  }
};

// Measures through the service's fonts at the canvas size, so layout does not depend on the window.
class TtfMetrics final : public TextMetrics {
 public:
  TtfMetrics(TextService& service, const std::shared_ptr<const FontData>& font) : _Service(service), _Font(font) {}
  float Width(const std::string& utf8, int size, bool) override {
    // The same characters and words come back in text after text; measuring them again is most of the cost.
    std::string key = utf8;
    key += '\x1f';
    key += std::to_string(reinterpret_cast<uintptr_t>(_Font.get())) + '|' + std::to_string(size);
    if (auto it = _Service._Widths.find(key); it != _Service._Widths.end()) return it->second;
    // SDL_ttf's synthetic bold keeps the regular advances (its ink just spills past them), so both
    // are measured with the regular face.
    TTF_Font* f = _Service.Measuring(_Font, static_cast<float>(size));
    if (!f) return 0;
    const auto chars = ParseRichText(utf8, {}, false);
    const bool latin = chars.size() > 1 &&
                       std::none_of(chars.begin(), chars.end(), [](const StyledChar& c) { return text_wrap::IsCjk(c.Code); });
    const bool ownFace = std::all_of(chars.begin(), chars.end(), [f](const StyledChar& c) {
      return c.Code == '\n' || TTF_GlyphIsProvided32(f, c.Code);
    });
    float w = 0;
    if (latin && ownFace) {
      // A word is shaped as a whole, with the font's kerning, as it will be drawn.
      int width = 0, height = 0;
      if (TTF_SizeUTF8(f, utf8.c_str(), &width, &height) == 0) w = static_cast<float>(width);
    } else {
      // Pen advances, not SDL_ttf's box: a box includes ink past the last advance, and boxes summed
      // piece by piece would open gaps between the characters of a line.
      uint32_t previous = 0;
      TTF_Font* previousFace = nullptr;
      for (const StyledChar& c : chars) {
        TTF_Font* face = ownFace ? f : _Service.MeasuringFaceFor(f, c.Code, static_cast<float>(size));
        int minX, maxX, minY, maxY, advance = 0;
        if (TTF_GlyphMetrics32(face, c.Code, &minX, &maxX, &minY, &maxY, &advance) == 0) w += advance;
        if (previous && face == previousFace) w += TTF_GetFontKerningSizeGlyphs32(face, previous, c.Code);
        previous = c.Code;
        previousFace = face;
      }
    }
    _Service._Widths.emplace(std::move(key), w);
    return w;
  }
  float LineHeight(int size) override {
    TTF_Font* f = _Service.Measuring(_Font, static_cast<float>(size));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(size);
  }

 private:
  TextService& _Service;
  const std::shared_ptr<const FontData>& _Font;
};

namespace {

// Every open face is a FreeType face and a HarfBuzz font of its own, about a megabyte and a half of
// tables and glyph cache for these CJK faces; one per font, weight and outline width is changed to
// each size asked for, so a screen holds a few.
constexpr size_t MaxOpenFonts = 16;
constexpr size_t MaxCachedLayouts = 1024;
constexpr size_t MaxCachedWidths = 16384;

// Composes `src` (SDL_ttf's ARGB8888) over `dst` (RGBA32) at (x, y) with straight alpha, so edge pixels
// keep their colour instead of darkening towards the transparent background.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  if (!src) return;
  SDL_Surface* conv = src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!conv) return;
  for (int sy = 0; sy < conv->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* srow = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + sy * conv->pitch);
    uint8_t* drow = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
    for (int sx = 0; sx < conv->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      const uint32_t p = srow[sx];
      const uint32_t sa = p >> 24;
      if (sa == 0) continue;
      uint8_t* d = drow + dx * 4;
      const uint32_t s[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
      const uint32_t da = d[3], inv = 255 - sa;
      const uint32_t den = sa * 255 + da * inv;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa * 255 + d[c] * da * inv + den / 2) / den);
      d[3] = static_cast<uint8_t>((den + 127) / 255);
    }
  }
  if (conv != src) SDL_FreeSurface(conv);
}

SDL_Color ToSdl(Color c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

std::string LayoutKey(const std::string& text, const TextStyle& style, float width) {
  std::ostringstream k;
  k << text << '\x1f' << style.Font.get() << '|' << style.Size << '|' << int(style.TextColor.R8()) << ','
    << int(style.TextColor.G8()) << ',' << int(style.TextColor.B8()) << ',' << int(style.TextColor.A8()) << '|'
    << (style.Wrap ? width : -1.0f) << '|' << style.Rich << style.Bold << '|' << style.LineSpacing;
  return k.str();
}

std::string CacheKey(const std::string& text, const TextStyle& style, float width, float ppu) {
  std::ostringstream k;
  k << LayoutKey(text, style, width) << '|' << static_cast<int>(style.Alignment) % 3 << '|' << style.OutlineWidth
    << ',' << int(style.OutlineColor.R8()) << ',' << int(style.OutlineColor.G8()) << ',' << int(style.OutlineColor.B8()) << ',' << int(style.OutlineColor.A8()) << '|'
    << style.Shadow;
  if (style.Shadow)
    k << ',' << style.ShadowOffset.X << ',' << style.ShadowOffset.Y << ',' << int(style.ShadowColor.R8()) << ','
      << int(style.ShadowColor.G8()) << ',' << int(style.ShadowColor.B8()) << ',' << int(style.ShadowColor.A8());
  k << '|' << ppu;
  return k.str();
}

}  // namespace

TextService::TextService() {
  if (TTF_Init() != 0) log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
}

TextService::~TextService() {
  Clear();
  TTF_Quit();
}

void TextService::Clear() {
  _Cache.clear();
  _CacheIndex.clear();
  _CacheBytes = 0;
  _Layouts.clear();
  _Widths.clear();
  _Fonts.clear();
  _Measuring.clear();
  _Faces.clear();
  _Seen.clear();
}

void TextService::SetFallback(std::function<std::shared_ptr<const FontData>()> load) {
  _LoadFallback = std::move(load);
  _Fallback.reset();
  // What was measured and drawn with missing-glyph boxes may now have real glyphs.
  _Widths.clear();
  _Layouts.clear();
  _Cache.clear();
  _CacheIndex.clear();
  _CacheBytes = 0;
}

TTF_Font* TextService::FallbackFont(float pixels, bool bold, int outline) {
  if (!_Fallback && _LoadFallback) {
    auto load = std::move(_LoadFallback);  // one try: a missing file is not looked for again
    _LoadFallback = nullptr;
    _Fallback = load();
    if (!_Fallback) log::Warning("text: the fallback face could not be loaded; missing characters show as boxes");
  }
  return _Fallback ? Font(_Fallback, pixels, bold, outline) : nullptr;
}

TTF_Font* TextService::FaceFor(TTF_Font* main, uint32_t code, float pixels, bool bold, int outline) {
  if (code == '\n' || TTF_GlyphIsProvided32(main, code)) return main;
  TTF_Font* fallback = FallbackFont(pixels, bold, outline);
  return fallback && TTF_GlyphIsProvided32(fallback, code) ? fallback : main;
}

void TextService::SetCacheLimit(size_t bytes) {
  _CacheLimit = bytes;
  Evict();
}

void TextService::Evict() {
  // The block just made stays even when it alone is over the bound: it is about to be drawn.
  while (_CacheBytes > _CacheLimit && _Cache.size() > 1) {
    _CacheBytes -= _Cache.back().Bytes;
    _CacheIndex.erase(_Cache.back().Key);
    _Cache.pop_back();
  }
}

void TextService::TrackFont(const std::shared_ptr<const FontData>& font) {
  auto [it, added] = _Seen.emplace(font.get(), font);
  if (added || !it->second.expired()) return;
  // Widths, faces and layouts are keyed by the font's address; a new font there must not inherit them.
  _Widths.clear();
  _Layouts.clear();
  _Faces.erase(font.get());
  it->second = font;
}

namespace {
// Whole pixel sizes would set a 31-unit text at half density in 16 px, 3 % wider than it was laid
// out, and its line would run past its block. SDL_ttf takes whole point sizes but any dpi: at 9 dpi
// a point is an eighth of a pixel.
constexpr int EighthsDpi = 9;
int Eighths(float pixels) { return std::max(8, static_cast<int>(std::lround(pixels * 8))); }
}  // namespace

TTF_Font* TextService::Open(const std::shared_ptr<const FontData>& font, int eighths) {
  const auto open = [&](long index) {
    SDL_RWops* rw = SDL_RWFromConstMem(font->Bytes.data(), static_cast<int>(font->Bytes.size()));
    return rw ? TTF_OpenFontIndexDPIRW(rw, 1, eighths, index, EighthsDpi, EighthsDpi) : nullptr;
  };
  TTF_Font* f = nullptr;
  auto face = _Faces.find(font.get());
  if (face == _Faces.end()) {
    // A collection (.ttc) holds one face per language; Simplified Chinese forms are the ones we want.
    // A file of one face is the face: the probe is kept, not opened twice.
    long chosen = 0;
    if (TTF_Font* probe = open(0)) {
      const long faces = TTF_FontFaces(probe);
      if (faces <= 1) f = probe;
      else TTF_CloseFont(probe);
      for (long i = 0; faces > 1 && i < faces; ++i) {
        TTF_Font* candidate = open(i);
        if (!candidate) continue;
        const char* family = TTF_FontFaceFamilyName(candidate);
        const bool sc = family && std::strstr(family, " SC");
        TTF_CloseFont(candidate);
        if (sc) {
          chosen = i;
          break;
        }
      }
    }
    face = _Faces.emplace(font.get(), chosen).first;
  }
  if (!f) f = open(face->second);
  if (!f) {
    log::Error("text: cannot open font '" + font->Name + "': " + TTF_GetError());
    return nullptr;
  }
  // Light hinting leaves advances unhinted, so widths scale with the size and a layout measured in
  // canvas units holds at every pixel density.
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  return f;
}

TTF_Font* TextService::Font(const std::shared_ptr<const FontData>& font, float pixels, bool bold, int outline) {
  if (!font || font->Bytes.empty()) return nullptr;
  const int eighths = Eighths(pixels);
  const FontKey key{font.get(), bold, outline};
  if (auto it = _Fonts.find(key); it != _Fonts.end()) {
    // Opening a face of a CJK font costs half a millisecond and its first shaping as much again;
    // changing the size of an open one keeps its tables and costs microseconds.
    OpenFont& open = *it->second;
    if (open.Eighths != eighths) {
      if (TTF_SetFontSizeDPI(open.Font, eighths, EighthsDpi, EighthsDpi) != 0) return nullptr;
      open.Eighths = eighths;
    }
    open.LastUse = ++_FontClock;
    return open.Font;
  }
  TTF_Font* f = Open(font, eighths);
  if (!f) return nullptr;
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  auto entry = std::make_unique<OpenFont>();
  entry->Data = font;
  entry->Font = f;
  entry->Eighths = eighths;
  entry->LastUse = ++_FontClock;
  _Fonts.emplace(key, std::move(entry));
  return f;
}

TTF_Font* TextService::Measuring(const std::shared_ptr<const FontData>& font, float pixels) {
  if (!font || font->Bytes.empty()) return nullptr;
  const int eighths = Eighths(pixels);
  auto it = _Measuring.find(font.get());
  if (it == _Measuring.end()) {
    TTF_Font* f = Open(font, eighths);
    if (!f) return nullptr;
    auto entry = std::make_unique<OpenFont>();
    entry->Data = font;
    entry->Font = f;
    entry->LastUse = static_cast<unsigned long long>(eighths);
    return _Measuring.emplace(font.get(), std::move(entry)).first->second->Font;
  }
  // Changing the size of an open face costs a few microseconds; opening one, half a millisecond.
  OpenFont& open = *it->second;
  if (open.LastUse != static_cast<unsigned long long>(eighths)) {
    if (TTF_SetFontSizeDPI(open.Font, eighths, EighthsDpi, EighthsDpi) != 0) return nullptr;
    open.LastUse = static_cast<unsigned long long>(eighths);
  }
  return open.Font;
}

TTF_Font* TextService::MeasuringFaceFor(TTF_Font* main, uint32_t code, float pixels) {
  if (code == '\n' || TTF_GlyphIsProvided32(main, code)) return main;
  FallbackFont(pixels, false, 0);  // loads the fallback's bytes the first time
  TTF_Font* fallback = _Fallback ? Measuring(_Fallback, pixels) : nullptr;
  return fallback && TTF_GlyphIsProvided32(fallback, code) ? fallback : main;
}

TextLayout TextService::Layout(const std::string& text, const TextStyle& style, float width) {
  if (!style.Font) {
    if (!_WarnedNoFont) log::Error("text: a text style has no font; its text is not shown");
    _WarnedNoFont = true;
    return {};
  }
  TrackFont(style.Font);
  std::string key = LayoutKey(text, style, width);
  if (auto it = _Layouts.find(key); it != _Layouts.end()) return it->second.Layout;
  // Only between calls (open fonts are in use inside one): the least recently used sizes close.
  if (_Fonts.size() > MaxOpenFonts) {
    while (_Fonts.size() > MaxOpenFonts) {
      auto oldest = _Fonts.begin();
      for (auto it = _Fonts.begin(); it != _Fonts.end(); ++it)
        if (it->second->LastUse < oldest->second->LastUse) oldest = it;
      _Fonts.erase(oldest);
    }
    // A font nothing draws in any more lets its bytes go with its measuring face.
    for (auto it = _Measuring.begin(); it != _Measuring.end();) {
      const bool drawn = std::any_of(_Fonts.begin(), _Fonts.end(), [&](const auto& f) { return f.first.Font == it->first; });
      it = drawn || it->first == style.Font.get() ? std::next(it) : _Measuring.erase(it);
    }
  }
  if (_Widths.size() > MaxCachedWidths) _Widths.clear();
  if (_Layouts.size() >= MaxCachedLayouts) _Layouts.clear();
  TtfMetrics metrics(*this, style.Font);
  const auto chars = ParseRichText(text, {style.TextColor, style.Size, style.Bold}, style.Rich);
  TextLayout layout = WrapText(chars, style.Wrap ? width : 0, style.LineSpacing, style.Size, metrics);
  _Layouts.emplace(std::move(key), CachedLayout{style.Font, layout});
  return layout;
}

TextImage TextService::Render(const std::string& text, const TextStyle& style, Vec2 rectSize, float pixelsPerUnit) {
  if (text.empty() || !style.Font || pixelsPerUnit <= 0) return {};
  const std::string key = CacheKey(text, style, rectSize.X, pixelsPerUnit);
  auto it = _CacheIndex.find(key);
  if (it != _CacheIndex.end() && it->second->Image.Tex->Lost()) {
    // Its GPU copy went with a renderer that no longer exists: make it again.
    _CacheBytes -= it->second->Bytes;
    _Cache.erase(it->second);
    _CacheIndex.erase(it);
    it = _CacheIndex.end();
  }
  if (it != _CacheIndex.end()) {
    _Cache.splice(_Cache.begin(), _Cache, it->second);
  } else {
    const TextLayout layout = Layout(text, style, rectSize.X);
    if (layout.Lines.empty()) return {};
    TextImage image = Rasterise(layout, style, pixelsPerUnit);
    if (!image.Tex) return {};
    const size_t bytes = static_cast<size_t>(image.Tex->Width()) * image.Tex->Height() * 4;
    _Cache.push_front({key, image, layout.Size, bytes, style.Font});
    _CacheIndex[key] = _Cache.begin();
    _CacheBytes += bytes;
    Evict();
  }
  const CacheEntry& entry = _Cache.front();
  TextImage placed = entry.Image;
  const Rect block = AlignBlock(style.Alignment, rectSize, entry.BlockSize);
  placed.Local.X += block.X;
  placed.Local.Y += block.Y;
  return placed;
}

TextImage TextService::Rasterise(const TextLayout& layout, const TextStyle& style, float ppu) {
  const int outline = style.OutlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.OutlineWidth * ppu))) : 0;
  const int shadowX = style.Shadow ? static_cast<int>(std::lround(style.ShadowOffset.X * ppu)) : 0;
  const int shadowY = style.Shadow ? -static_cast<int>(std::lround(style.ShadowOffset.Y * ppu)) : 0;
  // Room around the block for the outline, the shadow and ink that overhangs its advance (a tenth of
  // an em covers bold and italic-like shapes).
  int largest = 0;
  for (const TextLine& line : layout.Lines)
    for (const TextRun& run : line.Runs) largest = std::max(largest, run.Size);
  const int overhang = static_cast<int>(std::ceil(largest * ppu * 0.1f));
  const int pad = outline + std::max(std::abs(shadowX), std::abs(shadowY)) + overhang + 1;
  const int width = static_cast<int>(std::ceil(layout.Size.X * ppu)) + 2 * pad;
  const int height = static_cast<int>(std::ceil(layout.Size.Y * ppu)) + 2 * pad;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::Error(std::string("text: cannot allocate a text block: ") + SDL_GetError());
    return {};
  }
  std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * height);

  float lineTop = 0;  // canvas units from the block's top
  for (size_t li = 0; li < layout.Lines.size(); ++li) {
    const TextLine& line = layout.Lines[li];
    const float lineX = AlignLine(style.Alignment, layout.Size.X, line.Width);
    // Runs of different sizes share the baseline of the tallest.
    int ascent = 0;
    for (const TextRun& run : line.Runs)
      if (TTF_Font* f = Font(style.Font, run.Size * ppu, run.Bold, 0))
        ascent = std::max(ascent, TTF_FontAscent(f));
    const int baseline = pad + static_cast<int>(std::lround(lineTop * ppu)) + ascent;
    for (const TextRun& run : line.Runs) {
      const float pixels = run.Size * ppu;
      TTF_Font* f = Font(style.Font, pixels, run.Bold, 0);
      if (!f || run.Utf8.empty()) continue;
      const int runX = pad + static_cast<int>(std::lround((lineX + run.X) * ppu));
      // One piece in its face, `offset` pixels from the run's start (in the fallback when `fallback`).
      const auto draw = [&](const std::string& piece, bool fallback, int offset) {
        TTF_Font* face = fallback ? FallbackFont(pixels, run.Bold, 0) : f;
        if (!face) return;
        const int x = runX + offset;
        const int y = baseline - TTF_FontAscent(face);
        if (style.Shadow) {
          SDL_Surface* s = TTF_RenderUTF8_Blended(face, piece.c_str(), ToSdl(style.ShadowColor));
          BlendOver(surface, s, x + shadowX, y + shadowY);
          if (s) SDL_FreeSurface(s);
        }
        if (outline > 0) {
          // SDL_ttf draws an outlined run `outline` pixels larger on every side than the plain one.
          TTF_Font* o = fallback ? FallbackFont(pixels, run.Bold, outline) : Font(style.Font, pixels, run.Bold, outline);
          if (o) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(o, piece.c_str(), ToSdl(style.OutlineColor));
            BlendOver(surface, s, x - outline, y - outline);
            if (s) SDL_FreeSurface(s);
          }
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(face, piece.c_str(), ToSdl(run.RunColor));
        if (!s) log::Warning(std::string("text: cannot rasterise a run: ") + TTF_GetError());
        BlendOver(surface, s, x, y);
        if (s) SDL_FreeSurface(s);
      };
      const auto chars = ParseRichText(run.Utf8, {}, false);
      const bool ownFace = std::all_of(chars.begin(), chars.end(), [f](const StyledChar& c) {
        return c.Code == '\n' || TTF_GlyphIsProvided32(f, c.Code);
      });
      if (ownFace) {
        draw(run.Utf8, false, 0);
        continue;
      }
      // Characters the font lacks go to the fallback, in pieces of one face each, placed by the
      // measure the layout used (so the line keeps the width it was wrapped and aligned with).
      TtfMetrics metrics(*this, style.Font);
      std::string piece, before;
      bool pieceFallback = false;
      for (const StyledChar& c : chars) {
        const bool fallback = FaceFor(f, c.Code, pixels, run.Bold, 0) != f;
        if (!piece.empty() && fallback != pieceFallback) {
          draw(piece, pieceFallback, static_cast<int>(std::lround(metrics.Width(before, run.Size, run.Bold) * ppu)));
          before += piece;
          piece.clear();
        }
        piece += c.Utf8;
        pieceFallback = fallback;
      }
      if (!piece.empty())
        draw(piece, pieceFallback, static_cast<int>(std::lround(metrics.Width(before, run.Size, run.Bold) * ppu)));
    }
    lineTop += line.Height * style.LineSpacing;
  }

  TextImage image;
  image.Tex = std::make_shared<Texture>(surface);
  const float padUnits = pad / ppu;
  // The block's top edge is the image's top edge less the padding; y up from the block's bottom.
  image.Local = {-padUnits, layout.Size.Y + padUnits - height / ppu, width / ppu, height / ppu};
  return image;
}

}  // namespace engine
