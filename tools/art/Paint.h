// Drawing kit of the art generator: colours, seeded noise, blur, common paths and CJK text on cairo.
// Everything here is deterministic: the same name and seed always give the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// [SECTION] Colours
struct Color {
  double R = 0, G = 0, B = 0, A = 1;
};

// Returns the colour of a 0xRRGGBB value with the given opacity.
Color Hex(uint32_t rgb, double alpha = 1.0);
// Returns the linear blend of a and b (t = 0 gives a).
Color Mix(Color a, Color b, double t);
// Returns c moved toward white (Lighten) or black (Darken) by t, keeping its opacity.
Color Lighten(Color c, double t);
Color Darken(Color c, double t);
Color WithAlpha(Color c, double alpha);
// Makes c the source of cr; adds c as a stop of a gradient.
void SetColor(cairo_t* cr, Color c);
void AddStop(cairo_pattern_t* pattern, double offset, Color c);

// The house palette.
namespace pal {
inline const Color Ink = Hex(0x1B1B1F), Ink2 = Hex(0x2A2A31);
inline const Color Paper = Hex(0xF3E9D2), Paper2 = Hex(0xE6D8B8);
inline const Color Cinnabar = Hex(0xB7312C), Jade = Hex(0x3E8E6E), Gold = Hex(0xD4A94C);
inline const Color Indigo = Hex(0x2E3A59), Grey = Hex(0x8A8577);
}  // namespace pal

// Grade colour, the same on swords, monsters and realm stages (grey, white, green, cyan, orange, gold).
Color QualityColor(int quality);

// Element colours by element index 1..5 (metal, wood, water, fire, earth); 0 gives plain steel.
Color ElementColor(int element);

// [SECTION] Surfaces
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Returns a cleared ARGB32 surface; throws std::runtime_error if cairo cannot allocate it.
Surface NewSurface(int width, int height);
// Returns a context on the surface with the best antialiasing.
Context NewContext(cairo_surface_t* surface);

// A picture being drawn: its surface and a context on it; `*canvas` is the context.
struct Canvas {
  Surface Out;
  Context Ctx;
  Canvas(int w, int h) : Out(NewSurface(w, h)), Ctx(NewContext(Out.get())) {}
  cairo_t* operator*() { return Ctx.get(); }
};
// Writes a picture of the game at "<stem>.png" (creating parent folders): as <stem>.jpg instead when
// every pixel is opaque, and beside it a half-size variant "<stem>@half" (.png or .jpg) when both sides
// are even and at least HalfVariantMin, unless `halfVariant` is false (a picture already drawn at half
// the reference size: its variant would be drawn twice its size on the phones that pick it). Throws
// std::runtime_error on failure.
void SavePng(cairo_surface_t* surface, const std::string& path, bool halfVariant = true);
inline constexpr int JpegQuality = 90;
inline constexpr int HalfVariantMin = 64;
inline constexpr const char* HalfVariantSuffix = "@half";
// Writes the surface as one PNG at exactly `path` (the contact sheet); throws on failure.
void SavePlainPng(cairo_surface_t* surface, const std::string& path);
// Reads a PNG or JPEG into a surface; throws std::runtime_error when it cannot.
Surface LoadPicture(const std::string& path);
// Blurs in place with three box passes (close to a gaussian of the given radius).
void Blur(cairo_surface_t* surface, int radius);
// Paints `src` blurred by `radius`, tinted `tint`, under whatever follows on `cr` at (x, y).
void PaintGlow(cairo_t* cr, cairo_surface_t* src, int radius, Color tint, double strength);

// [SECTION] Randomness
// A 64-bit hash of a text (the seed of a picture), and the SplitMix finaliser it ends with.
uint64_t Hash(std::string_view text);
uint64_t Mix64(uint64_t x);

struct Rng {
  uint64_t State;
  explicit Rng(uint64_t seed) : State(Mix64(seed + 0x9E3779B97F4A7C15ull)) {}
  // Returns a real in [0, 1).
  double Next();
  double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
  // Returns an integer in [0, n).
  int Int(int n) { return static_cast<int>(Next() * n); }
};

// Smooth value noise in [0, 1], and its fractal sum (octaves halve in size and weight).
double Noise(double x, double y, uint32_t seed);
double Fbm(double x, double y, int octaves, uint32_t seed);

// Multiplies the surface's alpha by a paper-fibre texture (amount 0 leaves it unchanged).
void Grain(cairo_surface_t* surface, double amount, uint32_t seed, double scale = 1.0);

// [SECTION] Paths
// Appends a rectangle with corners of radius r (clamped to half a side) as a new sub-path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed path through the points as a smooth Catmull-Rom curve.
void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& points);

// [SECTION] Filling and stroking
// Strokes the current path in c with round joins. Caps are round unless given: the menu's pictures were
// drawn with cairo's butt caps and keep them.
void Stroke(cairo_t* cr, Color c, double width, cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND);

// Gradient stops as (offset, colour) pairs.
using Stops = std::initializer_list<std::pair<double, Color>>;
// Fills the current path with a linear gradient from (x0, y0) to (x1, y1); `preserve` keeps the path
// for a stroke after it.
void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops, bool preserve = false);
// The same from top (y0) to bottom (y1), the way most plates and frames are lit.
inline void VerticalFill(cairo_t* cr, double y0, double y1, Stops stops, bool preserve = false) {
  FillLinear(cr, 0, y0, 0, y1, stops, preserve);
}
// Fills the current path with a radial gradient from the circle (x0, y0, r0) to the circle (x1, y1, r1).
void FillRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1, Stops stops,
                bool preserve = false);
// A soft ink shadow on the ground: an ellipse of radii rx, ry round (cx, cy), `alpha` dark at its
// middle and fading to nothing at its edge.
void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);
// Light breaking out of (cx, cy): `count` wedges, `halfWidth` wide at their ends `length` away, fading
// from `alpha` of pale gold at `fadeFrom` to nothing at their ends.
void Rays(cairo_t* cr, double cx, double cy, double length, int count, double halfWidth, double fadeFrom, double alpha);

// [SECTION] Text
enum class FontKind { SerifBold, SerifRegular, SansRegular, SansBold };

// Loads the Noto faces from `fontDir` once for the process; throws std::runtime_error if one is missing.
void InitFonts(const std::string& fontDir);
// Releases the faces; after it Font() must not be used.
void DoneFonts();
// Returns the face of a kind, owned by the kit (InitFonts first).
cairo_font_face_t* Font(FontKind kind);
// Appends the text's outline to the path, its ink box centred on (cx, cy).
void TextPath(cairo_t* cr, std::string_view utf8, FontKind kind, double size, double cx, double cy);
// Fills the text centred on (cx, cy); an outline of `outlineWidth` in `outline` goes under it when > 0.
void DrawText(cairo_t* cr, std::string_view utf8, FontKind kind, double size, double cx, double cy, Color fill,
              double outlineWidth = 0, Color outline = {});
// Returns the UTF-8 code points of a text.
std::vector<std::string> Utf8Chars(std::string_view utf8);

}  // namespace art
