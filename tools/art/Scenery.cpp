// Backgrounds (1080 x 1920): ink-wash mountains and mist on paper for the menu and splash, a darker night
// valley for the main screen, plain paper with a faint range for panels.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

constexpr int BW = 1080, BH = 1920;

// [SECTION] Backgrounds
struct Range {
  double Base, Height;  // ridge foot and peak height, in pixels
  Color Ink;
  double Alpha, Depth;  // opacity at the ridge, and how far down the wash fades into mist
  uint32_t Seed;
};

// A range's skyline: a few pointed peaks, as a painter would place them, with ridged noise for the
// broken detail of their slopes. Returns 0..~1.2 of the range's height.
double Skyline(double x, uint32_t seed) {
  Rng rng(seed);
  double h = 0;
  const int peaks = 4 + rng.Int(3);
  for (int i = 0; i < peaks; ++i) {
    double c = rng.Range(-100, BW + 100), w = rng.Range(140, 330), top = rng.Range(0.45, 1.0);
    double t = 1 - std::abs(x - c) / w;
    if (t > 0) h = std::max(h, top * std::pow(t, 1.35));
  }
  double detail = 0, amp = 0.5, f = 1 / 90.0;
  for (int i = 0; i < 4; ++i) {
    detail += amp * (1 - std::abs(2 * Noise(x * f, 0.5 + i * 7.3, seed + i) - 1));
    amp *= 0.5;
    f *= 2.2;
  }
  return 0.12 + h + 0.16 * detail;
}

void Mountains(cairo_t* cr, const Range& r) {
  Surface layer = NewSurface(BW, BH);
  {
    Context l = NewContext(layer.get());
    cairo_move_to(l.get(), 0, BH);
    for (int x = 0; x <= BW; x += 3) cairo_line_to(l.get(), x, r.Base - r.Height * Skyline(x, r.Seed));
    cairo_line_to(l.get(), BW, BH);
    cairo_close_path(l.get());
    cairo_pattern_t* g = cairo_pattern_create_linear(0, r.Base - r.Height, 0, r.Base + r.Depth);
    AddStop(g, 0, WithAlpha(r.Ink, r.Alpha));
    AddStop(g, 0.55, WithAlpha(r.Ink, r.Alpha * 0.75));
    AddStop(g, 1, WithAlpha(r.Ink, 0));
    cairo_set_source(l.get(), g);
    cairo_fill(l.get());
    cairo_pattern_destroy(g);
  }
  // Brush texture: the wash is uneven, darker in streaks down the slopes.
  cairo_surface_flush(layer.get());
  unsigned char* data = cairo_image_surface_get_data(layer.get());
  const int stride = cairo_image_surface_get_stride(layer.get());
  for (int y = 0; y < BH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < BW; ++x) {
      if ((row[x] >> 24) == 0) continue;
      double f = 0.55 + 0.6 * Fbm(x * 0.007, y * 0.011, 4, r.Seed + 5);
      f = std::min(f, 1.0);
      uint32_t p = row[x];
      auto ch = [&](int s) { return static_cast<uint32_t>(((p >> s) & 0xFF) * f); };
      row[x] = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(layer.get());
  cairo_set_source_surface(cr, layer.get(), 0, 0);
  cairo_paint(cr);
}

// A drifting band of mist whose density follows a slow noise field.
void Mist(cairo_t* cr, double y0, double height, Color tint, double alpha, uint32_t seed) {
  const int top = std::max(0, static_cast<int>(y0 - height)), bottom = std::min(BH, static_cast<int>(y0 + height));
  Surface mist = NewSurface(BW, bottom - top);
  unsigned char* data = cairo_image_surface_get_data(mist.get());
  const int stride = cairo_image_surface_get_stride(mist.get());
  for (int y = top; y < bottom; ++y) {
    double band = 1 - std::abs(y - y0) / height;
    band = band * band * (3 - 2 * band);
    auto* row = reinterpret_cast<uint32_t*>(data + (y - top) * stride);
    for (int x = 0; x < BW; ++x) {
      double a = alpha * band * std::clamp(Fbm(x * 0.0035, y * 0.012, 4, seed) * 1.6 - 0.25, 0.0, 1.0);
      auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v * a * 255, 0.0, 255.0)); };
      row[x] = (ch(1) << 24) | (ch(tint.R) << 16) | (ch(tint.G) << 8) | ch(tint.B);
    }
  }
  cairo_surface_mark_dirty(mist.get());
  cairo_set_source_surface(cr, mist.get(), 0, top);
  cairo_paint(cr);
}

void Cranes(cairo_t* cr, double x, double y, Color ink) {
  const double pos[5][3] = {{0, 0, 1}, {60, 30, 0.8}, {-50, 40, 0.7}, {110, 70, 0.6}, {20, 80, 0.55}};
  for (auto& p : pos) {
    double s = p[2] * 22, bx = x + p[0], by = y + p[1];
    cairo_move_to(cr, bx - s, by - s * 0.2);
    cairo_curve_to(cr, bx - s * 0.5, by - s * 0.6, bx - s * 0.2, by - s * 0.3, bx, by);
    cairo_curve_to(cr, bx + s * 0.2, by - s * 0.3, bx + s * 0.5, by - s * 0.6, bx + s, by - s * 0.2);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 3.2 * p[2] + 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

void Vignette(cairo_t* cr, double strength) {
  cairo_pattern_t* g = cairo_pattern_create_radial(BW / 2.0, BH * 0.45, BH * 0.3, BW / 2.0, BH * 0.45, BH * 0.75);
  AddStop(g, 0, WithAlpha(pal::Ink, 0));
  AddStop(g, 1, WithAlpha(pal::Ink, strength));
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

void DrawMenuBackground(const std::string& path) {
  Surface out = NewSurface(BW, BH);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, BH);
  AddStop(sky, 0, Hex(0xEDE2C8));
  AddStop(sky, 0.45, pal::Paper);
  AddStop(sky, 1, pal::Paper2);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // The setting sun, cinnabar, soft at the edge.
  cairo_pattern_t* sun = cairo_pattern_create_radial(770, 560, 100, 770, 560, 150);
  AddStop(sun, 0, WithAlpha(pal::Cinnabar, 0.85));
  AddStop(sun, 0.6, WithAlpha(pal::Cinnabar, 0.55));
  AddStop(sun, 1, WithAlpha(pal::Cinnabar, 0));
  cairo_set_source(cr, sun);
  cairo_paint(cr);
  cairo_pattern_destroy(sun);
  // High in the open sky: lower down the title covers them all but a wingtip at the left of 剑.
  Cranes(cr, 170, 150, WithAlpha(pal::Ink2, 0.75));

  const Range ranges[] = {
      {980, 300, Hex(0x6E7480), 0.35, 320, 11}, {1150, 340, Hex(0x4F5663), 0.5, 320, 23},
      {1360, 380, Hex(0x353A45), 0.7, 340, 37}, {1580, 360, Hex(0x24262D), 0.85, 300, 41},
      {1800, 300, pal::Ink, 0.95, 260, 53}};
  const double mists[] = {1010, 1200, 1420, 1640};
  for (int i = 0; i < 5; ++i) {
    Mountains(cr, ranges[i]);
    if (i < 4) Mist(cr, mists[i], 150, pal::Paper, 0.9, 100 + i);
  }
  Grain(out.get(), 0.06, 7, 2.0);
  SavePng(out.get(), path);
}

void DrawMainBackground(const std::string& path) {
  Surface out = NewSurface(BW, BH);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, BH);
  AddStop(sky, 0, pal::Ink);
  AddStop(sky, 0.4, Mix(pal::Indigo, pal::Ink, 0.35));
  AddStop(sky, 1, pal::Ink2);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // A pale moon high on the left.
  cairo_pattern_t* moon = cairo_pattern_create_radial(260, 380, 70, 260, 380, 170);
  AddStop(moon, 0, WithAlpha(pal::Paper, 0.85));
  AddStop(moon, 0.45, WithAlpha(pal::Paper, 0.18));
  AddStop(moon, 1, WithAlpha(pal::Paper, 0));
  cairo_set_source(cr, moon);
  cairo_paint(cr);
  cairo_pattern_destroy(moon);
  // Stars, sparse.
  Rng rng(99);
  for (int i = 0; i < 90; ++i) {
    cairo_arc(cr, rng.Range(0, BW), rng.Range(0, 900), rng.Range(0.8, 2.2), 0, 2 * M_PI);
    SetColor(cr, WithAlpha(pal::Paper, rng.Range(0.2, 0.6)));
    cairo_fill(cr);
  }
  const Range ranges[] = {
      {900, 280, Hex(0x3A4560), 0.8, 360, 61}, {1120, 320, Hex(0x2C3349), 0.9, 360, 67},
      {1380, 340, Hex(0x20232E), 0.95, 340, 71}, {1660, 320, Hex(0x15161A), 1.0, 300, 73}};
  const double mists[] = {940, 1170, 1430};
  for (int i = 0; i < 4; ++i) {
    Mountains(cr, ranges[i]);
    if (i < 3) Mist(cr, mists[i], 140, Hex(0x8A94AD), 0.35, 200 + i);
  }
  Vignette(cr, 0.55);
  SavePng(out.get(), path);
}

void DrawPanelBackground(const std::string& path) {
  Surface out = NewSurface(BW, BH);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  cairo_pattern_t* g = cairo_pattern_create_radial(BW / 2.0, BH / 2.0, 200, BW / 2.0, BH / 2.0, BH * 0.7);
  AddStop(g, 0, pal::Paper);
  AddStop(g, 1, pal::Paper2);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // A faint mountain watermark at the foot of the sheet.
  Mountains(cr, {1700, 380, Hex(0x8A8577), 0.22, 300, 81});
  Mountains(cr, {1880, 300, Hex(0x6A665B), 0.26, 240, 83});
  Grain(out.get(), 0.11, 11, 1.5);
  SavePng(out.get(), path);
}

}  // namespace

void AddSceneryJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Background/Menu.png", DrawMenuBackground});
  jobs.push_back({"Image/Background/Main.png", DrawMainBackground});
  jobs.push_back({"Image/Background/Panel.png", DrawPanelBackground});
}

}  // namespace art
