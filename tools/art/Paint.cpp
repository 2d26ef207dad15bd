// Drawing kit of the art generator: colours, noise, blur, paths and text (FreeType faces through cairo-ft).
#include "Paint.h"

#include <cairo-ft.h>
#include <png.h>
#include <jpeglib.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace art {

// [SECTION] Colours
Color Hex(uint32_t rgb, double alpha) {
  // Each byte of 0xRRGGBB is scaled to 0..1, the range cairo expects; 0xFF5600 becomes 1.0, 0.337,
  // 0.
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
// Linear in each channel, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so
// values outside 0..1 overshoot.
Color Mix(Color a, Color b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}
// The white target borrows c's own alpha, so only the colour moves and the opacity stays; a
// channel of 0.5 with t = 0.2 becomes 0.6.
Color Lighten(Color c, double t) { return Mix(c, {1, 1, 1, c.A}, t); }
Color Darken(Color c, double t) { return Mix(c, {0, 0, 0, c.A}, t); }
Color WithAlpha(Color c, double alpha) { return {c.R, c.G, c.B, alpha}; }
void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A); }
void AddStop(cairo_pattern_t* pattern, double offset, Color c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.R, c.G, c.B, c.A);
}

// Grade 1 has no case of its own and takes the default white, as do numbers above 5. DrawMonster
// therefore picks its own tints for 99 and 999 before asking here.
Color QualityColor(int quality) {
  if (quality <= 0) return Hex(0xA4A3A3);
  switch (quality) {
    case 2: return Hex(0x62FF00);
    case 3: return Hex(0x00FFFD);
    case 4: return Hex(0xFF5600);
    case 5: return Hex(0xFFD600);
    default: return Hex(0xFFFFFF);
  }
}

Color ElementColor(int element) {
  switch (element) {
    case 1: return Hex(0xD8DEE6);  // metal: bright silver
    case 2: return Hex(0x3FAF62);  // wood: leaf green
    case 3: return Hex(0x2F86D6);  // water: deep blue
    case 4: return Hex(0xE0442A);  // fire: red
    case 5: return Hex(0xC28A36);  // earth: ochre
    default: return Hex(0xB9C0C8);
  }
}

// [SECTION] Surfaces
Surface NewSurface(int width, int height) {
  // On failure cairo hands back an error surface rather than null, so the status has to be asked.
  // A new ARGB32 surface starts fully transparent, which PaintGlow and the layered drawings rely
  // on.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot create surface");
  return s;
}

Context NewContext(cairo_surface_t* surface) {
  Context c(cairo_create(surface));
  cairo_set_antialias(c.get(), CAIRO_ANTIALIAS_BEST);
  return c;
}

namespace {

// Straight (not premultiplied) RGBA rows of a cairo surface, and whether every pixel is opaque.
std::vector<unsigned char> StraightRgba(cairo_surface_t* surface, bool& opaque) {
  // Reads the pixel memory directly, so pending drawing must have been flushed first, as SavePng
  // and SavePlainPng do.
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
  opaque = true;
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, which cairo may pad beyond w * 4; the output is packed without
    // gaps.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    unsigned char* out = &rgba[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      // Undoes the premultiplication with rounding: colour 64 at alpha 128 gives (64 * 255 + 64) /
      // 128 = 128. Alpha 0 yields 0 instead of a division by zero, and the cap holds a colour
      // larger than its alpha at 255.
      auto un = [a](uint32_t c) { return static_cast<unsigned char>(a ? std::min(255u, (c * 255 + a / 2) / a) : 0); };
      out[x * 4 + 0] = un((p >> 16) & 0xFF);
      out[x * 4 + 1] = un((p >> 8) & 0xFF);
      out[x * 4 + 2] = un(p & 0xFF);
      out[x * 4 + 3] = static_cast<unsigned char>(a);
      // A single pixel below 255 is enough to make WritePicture choose PNG for the whole picture.
      opaque = opaque && a == 255;
    }
  }
  return rgba;
}

// Written with libpng rather than cairo's writer: a lighter compression level keeps a full build's
// pictures quick to write, at the cost of a few per cent in file size.
void WritePng(const std::vector<unsigned char>& rgba, int w, int h, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero and lands in
  // the clean-up. The test of info comes first so that png_jmpbuf is not reached with a null png.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, file);
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<unsigned char*>(&rgba[static_cast<size_t>(y) * w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show up only here.
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

// Opaque pictures go out as JPEG: libjpeg-turbo decodes a full-screen one several times faster than
// libpng, and the backgrounds are soft ink washes that lose nothing visible at this quality.
void WriteJpeg(const std::vector<unsigned char>& rgba, int w, int h, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 4;
  // The four-byte layout lets rows from StraightRgba go in unconverted; libjpeg-turbo ignores the
  // fourth byte. This must be set before jpeg_set_defaults, which chooses the file's colour space
  // from it, and the quality comes after because the defaults would overwrite it.
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, JpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(&rgba[static_cast<size_t>(cinfo.next_scanline) * w * 4]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

// Half size by averaging each 2 x 2 block of premultiplied pixels, so edges of cut-outs stay clean.
Surface HalfSize(cairo_surface_t* surface) {
  // The division drops an odd last row or column; SavePng only asks for a half of even sizes.
  const int w = cairo_image_surface_get_width(surface) / 2, h = cairo_image_surface_get_height(surface) / 2;
  Surface half = NewSurface(w, h);
  const int sStride = cairo_image_surface_get_stride(surface), dStride = cairo_image_surface_get_stride(half.get());
  const unsigned char* src = cairo_image_surface_get_data(surface);
  unsigned char* dst = cairo_image_surface_get_data(half.get());
  for (int y = 0; y < h; ++y) {
    const auto* r0 = reinterpret_cast<const uint32_t*>(src + 2 * y * sStride);
    const auto* r1 = reinterpret_cast<const uint32_t*>(src + (2 * y + 1) * sStride);
    auto* out = reinterpret_cast<uint32_t*>(dst + y * dStride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p[4] = {r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]};
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: 10, 10, 11, 11 sum to 44 and give 11. The largest case,
        // 4 * 255 + 2 = 1022, still gives 255, so no byte spills into its neighbour.
        uint32_t sum = 2;
        for (uint32_t q : p) sum += (q >> shift) & 0xFF;
        v |= (sum / 4) << shift;
      }
      out[x] = v;
    }
  }
  // The pixels were written behind cairo's back, so it has to be told before the surface is used
  // again.
  cairo_surface_mark_dirty(half.get());
  return half;
}

// One picture file: JPEG when opaque, else PNG; the other form is removed so the store finds one only.
void WritePicture(cairo_surface_t* surface, const std::string& stem) {
  bool opaque = false;
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::vector<unsigned char> rgba = StraightRgba(surface, opaque);
  // The extension follows the content: a stem "Glow" with transparent pixels keeps Glow.png and
  // drops Glow.jpg.
  const std::string keep = stem + (opaque ? ".jpg" : ".png"), drop = stem + (opaque ? ".png" : ".jpg");
  if (opaque) WriteJpeg(rgba, w, h, keep);
  else WritePng(rgba, w, h, keep);
  // The removal comes after the write, which throws on failure, so the old form goes only once the
  // new one is on disk. A file that does not exist is no error here.
  std::filesystem::remove(drop);
}

}  // namespace

// Writes PNG at exactly the given path even for an opaque picture, with no half-size variant and
// without creating directories; the opaque result is ignored.
void SavePlainPng(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  bool opaque = false;
  WritePng(StraightRgba(surface, opaque), cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
           path);
}

Surface LoadPicture(const std::string& path) {
  // Only a lower-case ".jpg" ending goes to libjpeg; anything else is read as PNG. The length test
  // keeps the position in compare from wrapping below zero on short paths.
  if (path.size() < 4 || path.compare(path.size() - 4, 4, ".jpg") != 0) {
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + path);
    return s;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  // Has to sit between jpeg_read_header, which fills in a default, and jpeg_start_decompress,
  // which acts on it.
  cinfo.out_color_space = JCS_EXT_BGRA;  // cairo's ARGB32 in little-endian memory order, opaque
  jpeg_start_decompress(&cinfo);
  Surface s = NewSurface(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each scanline is decoded straight into the surface's own memory, with no buffer in between.
    JSAMPROW row = data + static_cast<size_t>(cinfo.output_scanline) * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  cairo_surface_mark_dirty(s.get());
  return s;
}

void SavePng(cairo_surface_t* surface, const std::string& path, bool halfVariant) {
  cairo_surface_flush(surface);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Cuts off the last four characters, so the path must end in something like ".png". The file
  // written may still be a ".jpg", as WritePicture adds the extension.
  const std::string stem = path.substr(0, path.size() - 4);
  WritePicture(surface, stem);
  // The half-size variant for phones that show the canvas at half the reference size or less; only
  // for even sizes, so it is exactly half and the picture keeps its size in canvas units.
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  if (halfVariant && w >= HalfVariantMin && h >= HalfVariantMin && w % 2 == 0 && h % 2 == 0) {
    WritePicture(HalfSize(surface).get(), stem + HalfVariantSuffix);
  } else {
    // When no variant is written, one left from an earlier build would no longer match the full
    // picture, so both forms are removed.
    std::filesystem::remove(stem + HalfVariantSuffix + ".png");
    std::filesystem::remove(stem + HalfVariantSuffix + ".jpg");
  }
}

namespace {
// One box pass along rows (or columns) of interleaved 4-channel floats, edges clamped: each line is
// copied into a padded buffer so the running sum needs no bounds checks.
void BoxPass(const std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
  // A line is a row or a column of n pixels, and step is the distance in floats from one pixel to
  // the next along it. The same loop thus serves both directions.
  const int n = horizontal ? w : h, lines = horizontal ? h : w;
  const size_t step = horizontal ? 4 : static_cast<size_t>(w) * 4;
  const float scale = 1.0f / (2 * r + 1);
  std::vector<float> line(static_cast<size_t>(n + 2 * r + 1) * 4);
  for (int l = 0; l < lines; ++l) {
    const size_t base = horizontal ? static_cast<size_t>(l) * w * 4 : static_cast<size_t>(l) * 4;
    // The buffer holds r extra pixels before the line and r + 1 after it, repeats of the end
    // pixels. With n = 3 and r = 1 it takes pixels 0, 0, 1, 2, 2, 2. The one beyond r on the right
    // is there because the sum slides once more after the last output.
    for (int i = -r; i < n + r + 1; ++i) {
      const float* p = &src[base + std::clamp(i, 0, n - 1) * step];
      float* q = &line[static_cast<size_t>(i + r) * 4];
      q[0] = p[0]; q[1] = p[1]; q[2] = p[2]; q[3] = p[3];
    }
    float sum[4] = {0, 0, 0, 0};
    // Fills the window for pixel 0, which spans buffer entries 0 to 2r.
    for (int i = 0; i < 2 * r + 1; ++i)
      for (int c = 0; c < 4; ++c) sum[c] += line[static_cast<size_t>(i) * 4 + c];
    for (int i = 0; i < n; ++i) {
      float* out = &dst[base + i * step];
      const float* add = &line[static_cast<size_t>(i + 2 * r + 1) * 4];
      const float* sub = &line[static_cast<size_t>(i) * 4];
      for (int c = 0; c < 4; ++c) {
        // The average is stored before the window moves: entry i leaves and entry i + 2r + 1
        // enters. The cost per pixel therefore does not grow with the radius.
        out[c] = sum[c] * scale;
        sum[c] += add[c] - sub[c];
      }
    }
  }
}
}  // namespace

void Blur(cairo_surface_t* surface, int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Two float buffers that the passes write to in turn; floats keep six passes from piling up
  // rounding errors.
  std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      float* q = &a[(static_cast<size_t>(y) * w + x) * 4];
      // Alpha goes first, and the colours stay premultiplied, so transparent pixels carry no
      // weight in the average.
      q[0] = (p >> 24) & 0xFF; q[1] = (p >> 16) & 0xFF; q[2] = (p >> 8) & 0xFF; q[3] = p & 0xFF;
    }
  }
  // Three box blurs in a row come close to a Gaussian. A radius of 12 gives r = 6, a 13-pixel box,
  // and a total reach of 18 pixels; radius 1 is raised to r = 1 so that it still blurs.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    // Rows go from a to b and columns from b back to a, so the result is in a after each round.
    BoxPass(a, b, w, h, r, true);
    BoxPass(b, a, w, h, r, false);
  }
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const float* q = &a[(static_cast<size_t>(y) * w + x) * 4];
      auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
      uint32_t al = ch(q[0]);
      // Rounding drift could leave a colour above its alpha, which premultiplied pixels must not
      // have, so it is capped.
      auto cc = [&](float v) { return std::min(ch(v), al); };
      row[x] = (al << 24) | (cc(q[1]) << 16) | (cc(q[2]) << 8) | cc(q[3]);
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Only the alpha of src shapes the glow; its colours are replaced by tint. The glow lands at the
// origin of cr, where the caller then paints src on top. A strength of 1.6 paints once at full and
// once at 0.6, while zero or less paints nothing.
void PaintGlow(cairo_t* cr, cairo_surface_t* src, int radius, Color tint, double strength) {
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  Surface glow = NewSurface(w, h);
  {
    Context g = NewContext(glow.get());
    SetColor(g.get(), tint);
    cairo_mask_surface(g.get(), src, 0, 0);
  }
  Blur(glow.get(), radius);
  cairo_save(cr);
  cairo_set_source_surface(cr, glow.get(), 0, 0);
  // Strength above 1 stacks the glow so the brightest grades read from across the screen.
  for (double s = strength; s > 0; s -= 1.0) cairo_paint_with_alpha(cr, std::min(1.0, s));
  cairo_restore(cr);
}

// [SECTION] Randomness
uint64_t Mix64(uint64_t x) {
  // Each shift-xor and odd multiplication can be reversed, so different inputs give different
  // outputs; 0 maps to 0. Changing a constant changes the seeded pictures.
  x ^= x >> 30; x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27; x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t Hash(std::string_view text) {
  // Depends on the bytes alone, so a monster gets the same seed, and the same picture, in each
  // build. Overflow wraps by design, and unsigned char keeps bytes of Chinese names from being
  // sign-extended.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return Mix64(h);
}

double Rng::Next() {
  // The state just steps by a constant and Mix64 does the scrambling. The top 53 bits, as many as
  // a double holds exactly, are divided by 2^53, so the result is at least 0 and below 1.
  State += 0x9E3779B97F4A7C15ull;
  return (Mix64(State) >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
double Lattice(int x, int y, uint32_t seed) {
  // A pure function of corner and seed, so neighbouring cells agree on the corners they share. The
  // casts to 32 bits stop a negative y from spilling its sign bits over the half that holds x.
  uint64_t h = Mix64((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) ^ static_cast<uint32_t>(y) ^
                     (static_cast<uint64_t>(seed) * 0x632BE59BD9B4E019ull));
  return (h >> 11) * (1.0 / 9007199254740992.0);
}
// The slope is zero at 0 and 1, so cells of Noise join without a visible crease; 0.25 becomes
// 0.15625.
double Smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

double Noise(double x, double y, uint32_t seed) {
  // floor, not a plain cast, so that negative coordinates round down: -0.3 lies in cell -1 with
  // fraction 0.7.
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  // The four corner values are blended along x, then along y, so the result stays within 0 to 1.
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double Fbm(double x, double y, int octaves, uint32_t seed) {
  // norm adds up the weights so that the result stays in 0 to 1 whatever the octave count: four
  // octaves weigh 0.9375 in all. At least one octave is needed, or the last line divides zero by
  // zero.
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise(x, y, seed + i * 101);
    norm += amp;
    // Each octave is about twice as fine and half as strong. The factor is slightly off 2 so that
    // the lattice lines of successive octaves drift apart rather than coincide.
    x *= 2.03; y *= 2.03; amp *= 0.5;
  }
  return sum / norm;
}

// Only darkens: for amounts from 0 to 1 the factor lies between 1 - amount and 1. With 0.18 and
// both noises at 0.5 it is 0.91, and a channel of 210 becomes 191. Alpha is kept, so colours
// cannot rise above it. A larger scale stretches the pattern, and it must not be zero.
void Grain(cairo_surface_t* surface, double amount, uint32_t seed, double scale) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      // Nothing to darken in a fully transparent pixel, and skipping it saves the noise calls.
      if ((p >> 24) == 0) continue;
      // Short fibres both ways and a mottled cloud: rice paper under a lens.
      double fibre = 0.5 * Noise(x * 0.22 / scale, y * 0.05 / scale, seed) + 0.5 * Noise(x * 0.05 / scale, y * 0.22 / scale, seed + 3);
      double cloud = Fbm(x * 0.012 / scale, y * 0.012 / scale, 4, seed + 7);
      // No per-pixel speckle: it would look like sensor noise and triple the size of every PNG.
      double f = 1.0 - amount * (0.15 * fibre + 0.85 * cloud);
      auto ch = [&](int shift) {
        return static_cast<uint32_t>(std::clamp(((p >> shift) & 0xFF) * f, 0.0, 255.0));
      };
      row[x] = (p & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(surface);
}

// [SECTION] Paths
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Corners larger than half the shorter side would overlap: a 36 x 20 box asked for radius 15
  // gets 10.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path cairo would draw a line from the current point to the first arc. The
  // straight edges come from cairo joining each arc to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void SmoothClosed(cairo_t* cr, const std::vector<std::pair<double, double>>& p) {
  const size_t n = p.size();
  // Fewer than three points enclose no area, so the path is left as it was.
  if (n < 3) return;
  cairo_move_to(cr, p[0].first, p[0].second);
  for (size_t i = 0; i < n; ++i) {
    // Adding n first keeps the unsigned index from wrapping: for i = 0 of 14 points the previous
    // one is 13.
    const auto& p0 = p[(i + n - 1) % n];
    const auto& p1 = p[i];
    const auto& p2 = p[(i + 1) % n];
    const auto& p3 = p[(i + 2) % n];
    // Turns a Catmull-Rom segment into a Bezier curve. The direction at each point is that of the
    // line between its two neighbours, shared by both segments meeting there, so the outline
    // passes through the points without corners.
    cairo_curve_to(cr, p1.first + (p2.first - p0.first) / 6, p1.second + (p2.second - p0.second) / 6,
                   p2.first - (p3.first - p1.first) / 6, p2.second - (p3.second - p1.second) / 6, p2.first,
                   p2.second);
  }
  cairo_close_path(cr);
}

// [SECTION] Filling and stroking
void Stroke(cairo_t* cr, Color c, double width, cairo_line_cap_t cap) {
  // Uses up the path, so a shape that is filled and then stroked needs a preserving fill first.
  // The colour, width, join and cap stay set on the context afterwards.
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, cap);
  cairo_stroke(cr);
}

namespace {
void FillPattern(cairo_t* cr, cairo_pattern_t* g, Stops stops, bool preserve) {
  for (auto& s : stops) AddStop(g, s.first, s.second);
  // The context takes its own reference to the pattern, so the destroy below only gives up the one
  // handed in by FillLinear or FillRadial.
  cairo_set_source(cr, g);
  if (preserve) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  cairo_pattern_destroy(g);
}
}  // namespace

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops, bool preserve) {
  FillPattern(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops, preserve);
}

void FillRadial(cairo_t* cr, double x0, double y0, double r0, double x1, double y1, double r1, Stops stops,
                bool preserve) {
  FillPattern(cr, cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops, preserve);
}

void Shadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The unit circle and its gradient are stretched together, so the fade reaches zero exactly at
  // the rim of the ellipse. Neither radius may be zero, as cairo cannot invert such a scale.
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(g, 0, WithAlpha(pal::Ink, alpha));
  AddStop(g, 1, WithAlpha(pal::Ink, 0));
  cairo_set_source(cr, g);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void Rays(cairo_t* cr, double cx, double cy, double length, int count, double halfWidth, double fadeFrom,
          double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  for (int i = 0; i < count; ++i) {
    // The turns add up, 30 degrees each for 12 rays. Points already in the path stay put, because
    // cairo transforms them as they are added.
    cairo_rotate(cr, 2 * M_PI / count);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, -halfWidth, -length);
    cairo_line_to(cr, halfWidth, -length);
    cairo_close_path(cr);
  }
  // One fill covers the wedges together, so they do not brighten where they overlap near the
  // centre. The colour holds up to fadeFrom and then fades out at length.
  FillRadial(cr, 0, 0, fadeFrom, 0, 0, length, {{0, WithAlpha(Hex(0xFFF1C4), alpha)}, {1, WithAlpha(pal::Gold, 0)}});
  cairo_restore(cr);
}

// [SECTION] Text
namespace {
// The one font state of the program. A set Library marks it as initialised, and both arrays are
// indexed by the value of FontKind.
struct FontSet {
  FT_Library Library = nullptr;
  std::array<FT_Face, 4> Faces{};
  std::array<cairo_font_face_t*, 4> CairoFaces{};
};
FontSet& Fonts() {
  static FontSet set;
  return set;
}
}  // namespace

void InitFonts(const std::string& fontDir) {
  FontSet& f = Fonts();
  // A second call does nothing, even with another directory, until DoneFonts has run.
  if (f.Library) return;
  if (FT_Init_FreeType(&f.Library)) throw std::runtime_error("freetype: init failed");
  // The SC faces sit at index 2 of Debian's Noto CJK collections.
  const char* files[4] = {"NotoSerifCJK-Bold.ttc", "NotoSerifCJK-Regular.ttc", "NotoSansCJK-Regular.ttc",
                          "NotoSansCJK-Bold.ttc"};
  // The order of the files must match the values of FontKind, since Font uses the kind as an
  // index.
  for (int i = 0; i < 4; ++i) {
    std::string path = fontDir + "/" + files[i];
    if (FT_New_Face(f.Library, path.c_str(), 2, &f.Faces[i])) throw std::runtime_error("missing font " + path);
    // The cairo face only refers to the FreeType face and does not own it, which dictates the
    // order in DoneFonts.
    f.CairoFaces[i] = cairo_ft_font_face_create_for_ft_face(f.Faces[i], 0);
  }
}

// Call it when drawing is over: resetting cairo's static data expects no cairo objects in use.
void DoneFonts() {
  FontSet& f = Fonts();
  if (!f.Library) return;
  for (int i = 0; i < 4; ++i) cairo_font_face_destroy(f.CairoFaces[i]);
  // cairo keeps recently used scaled fonts alive; drop them before the faces go.
  cairo_debug_reset_static_data();
  for (int i = 0; i < 4; ++i) FT_Done_Face(f.Faces[i]);
  FT_Done_FreeType(f.Library);
  // Clearing the pointers lets InitFonts load the fonts again and turns a repeated call into a
  // no-op.
  f = FontSet{};
}

// The pointer is borrowed from the font set, so callers must not destroy it; before InitFonts it
// is null.
cairo_font_face_t* Font(FontKind kind) { return Fonts().CairoFaces[static_cast<int>(kind)]; }

void TextPath(cairo_t* cr, std::string_view utf8, FontKind kind, double size, double cx, double cy) {
  // cairo needs a terminated string, which a string_view does not promise.
  std::string text(utf8);
  cairo_save(cr);
  cairo_set_font_face(cr, Font(kind));
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Centres the visible ink, not the advance box. With x_bearing 2, width 20 and cx 100 the origin
  // is 88 and the ink runs from 90 to 110. y_bearing is usually negative, as it is measured down
  // from the baseline.
  cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
  cairo_text_path(cr, text.c_str());
  // The path is not part of cairo's saved state, so it survives while the font and size are put
  // back.
  cairo_restore(cr);
}

void DrawText(cairo_t* cr, std::string_view utf8, FontKind kind, double size, double cx, double cy, Color fill,
              double outlineWidth, Color outline) {
  cairo_save(cr);
  // Drops any leftover path, which would otherwise be outlined and filled along with the text.
  cairo_new_path(cr);
  TextPath(cr, utf8, kind, size, cx, cy);
  // The outline goes first and the fill covers its inner half, so a width of 9 shows as about 4.5
  // around the glyph.
  if (outlineWidth > 0) {
    SetColor(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::vector<std::string> Utf8Chars(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The lead byte tells the length: 0xE5 >> 4 is 14, so three bytes, as for common Chinese
    // characters. Continuation bytes are not checked, so the input should be valid UTF-8; substr
    // shortens a last character that is cut off.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    out.emplace_back(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace art
