// Pictures of the breakthrough and shop screens: the breakthrough emblem (a golden core bursting
// through a ring of cloud), the grade plate, the merchant's awning, the refresh arrows, the "已购"
// stamp and the "免费" tag.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

void Stroke(cairo_t* cr, Color c, double width) {
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer, bool preserve = false) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
  AddStop(g, 0, inner);
  AddStop(g, 1, outer);
  cairo_set_source(cr, g);
  if (preserve) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// [SECTION] Breakthrough
// A golden core with jagged rays of light breaking out through a ring of curling cloud.
void DrawBreakthrough(const std::string& path) {
  const int S = 256;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  Rng rng(Hash("Breakthrough"));

  // A warm halo under everything.
  cairo_arc(cr, c, c, c, 0, 2 * M_PI);
  cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 0, c, c, c);
  AddStop(halo, 0, WithAlpha(Hex(0xFFF1C4), 0.9));
  AddStop(halo, 0.45, WithAlpha(pal::Gold, 0.45));
  AddStop(halo, 1, WithAlpha(pal::Gold, 0));
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);

  // Rays: long thin spikes of uneven length, like light through cracks.
  cairo_save(cr);
  cairo_translate(cr, c, c);
  for (int i = 0; i < 16; ++i) {
    const double a = i * 2 * M_PI / 16 + rng.Range(-0.06, 0.06);
    const double len = (i % 2 ? 0.72 : 0.98) * c * rng.Range(0.9, 1.0);
    const double w = i % 2 ? 0.06 : 0.1;
    cairo_move_to(cr, std::cos(a - w) * 40, std::sin(a - w) * 40);
    cairo_line_to(cr, std::cos(a) * len, std::sin(a) * len);
    cairo_line_to(cr, std::cos(a + w) * 40, std::sin(a + w) * 40);
    cairo_close_path(cr);
  }
  cairo_pattern_t* rays = cairo_pattern_create_radial(0, 0, 30, 0, 0, c);
  AddStop(rays, 0, WithAlpha(Hex(0xFFFBEA), 0.95));
  AddStop(rays, 0.6, WithAlpha(Hex(0xF6DC92), 0.8));
  AddStop(rays, 1, WithAlpha(pal::Gold, 0.25));
  cairo_set_source(cr, rays);
  cairo_fill(cr);
  cairo_pattern_destroy(rays);
  cairo_restore(cr);

  // The cloud ring: overlapping curls of indigo-edged paper around the core.
  // Only the lower half: the light breaks out above it.
  for (int i = 0; i < 7; ++i) {
    const double a = M_PI * (0.02 + i * 0.96 / 6);
    const double x = c + std::cos(a) * 66, y = c + 8 + std::sin(a) * 52;
    cairo_arc(cr, x, y, 24, 0, 2 * M_PI);
    FillRadial(cr, x, y, 24, pal::Paper, pal::Paper2, true);
    Stroke(cr, WithAlpha(pal::Indigo, 0.85), 3);
    // The curl inside each puff.
    cairo_arc(cr, x + 3, y + 2, 10, a + 0.6, a + 0.6 + 1.5 * M_PI);
    Stroke(cr, WithAlpha(pal::Indigo, 0.6), 2.5);
  }

  // The core: a faceted golden pill with a cinnabar heart and a gloss.
  cairo_arc(cr, c, c, 50, 0, 2 * M_PI);
  FillRadial(cr, c, c, 52, Hex(0xFFF3C8), Darken(pal::Gold, 0.25), true);
  Stroke(cr, Darken(pal::Gold, 0.55), 4);
  cairo_arc(cr, c, c, 38, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(Hex(0xFFF6D8), 0.8), 2);
  cairo_arc(cr, c, c, 18, 0, 2 * M_PI);
  FillRadial(cr, c, c, 18, Lighten(pal::Cinnabar, 0.4), pal::Cinnabar);
  cairo_save(cr);
  cairo_arc(cr, c, c, 46, M_PI * 1.1, M_PI * 1.75);
  Stroke(cr, WithAlpha(Hex(0xFFFFFF), 0.7), 5);
  cairo_restore(cr);
  SavePng(cv.Out.get(), path);
}

// A dark lacquer plate with a gold rim and a jade bead at its left end; nine-slice, the bead in the
// left border so it never stretches.
void DrawGradePlate(const std::string& path) {
  const int W = 360, H = 132;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 4, 8, W - 8, H - 10, 24);
  SetColor(cr, WithAlpha(pal::Ink, 0.6));
  cairo_fill(cr);
  RoundedRect(cr, 4, 4, W - 8, H - 12, 24);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, H - 8);
  AddStop(g, 0, Lighten(pal::Indigo, 0.12));
  AddStop(g, 0.5, pal::Ink2);
  AddStop(g, 1, Darken(pal::Ink, 0.2));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Stroke(cr, pal::Gold, 4);
  RoundedRect(cr, 12, 12, W - 24, H - 28, 17);
  Stroke(cr, WithAlpha(pal::Gold, 0.4), 1.5);
  // The bead: jade with a gold setting.
  const double bx = 50, by = (H - 8) / 2.0;
  cairo_arc(cr, bx, by, 22, 0, 2 * M_PI);
  SetColor(cr, Darken(pal::Gold, 0.2));
  cairo_fill(cr);
  cairo_arc(cr, bx, by, 16, 0, 2 * M_PI);
  FillRadial(cr, bx, by, 16, Lighten(pal::Jade, 0.55), Darken(pal::Jade, 0.2));
  cairo_arc(cr, bx - 5, by - 6, 4, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.7));
  cairo_fill(cr);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 90, 40, 40, 40);
}

// [SECTION] Shop
// A wooden beam with a striped cinnabar and paper awning under it, its lower edge scalloped, and
// small gold tassels where the stripes meet.
void DrawAwning(const std::string& path) {
  const int W = 880, H = 190;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  const double beamH = 34, clothTop = 26, clothBottom = 150;
  const int stripes = 11;
  const double sw = static_cast<double>(W - 20) / stripes;
  // The cloth's shadow on the wall behind it.
  for (int i = 0; i < stripes; ++i) {
    const double x = 10 + i * sw;
    cairo_move_to(cr, x, clothTop);
    cairo_line_to(cr, x + sw, clothTop);
    cairo_line_to(cr, x + sw, clothBottom + 6);
    cairo_arc_negative(cr, x + sw / 2, clothBottom + 6, sw / 2, 0, M_PI);
    cairo_close_path(cr);
  }
  SetColor(cr, WithAlpha(pal::Ink, 0.25));
  cairo_fill(cr);
  for (int i = 0; i < stripes; ++i) {
    const double x = 10 + i * sw;
    cairo_move_to(cr, x, clothTop);
    cairo_line_to(cr, x + sw, clothTop);
    cairo_line_to(cr, x + sw, clothBottom);
    cairo_arc_negative(cr, x + sw / 2, clothBottom, sw / 2, 0, M_PI);
    cairo_close_path(cr);
    const Color base = i % 2 ? pal::Paper : pal::Cinnabar;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, clothTop, 0, clothBottom + sw / 2);
    AddStop(g, 0, Darken(base, 0.25));
    AddStop(g, 0.35, base);
    AddStop(g, 1, Darken(base, 0.12));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, WithAlpha(pal::Ink, 0.7), 2);
  }
  // Gold braid along the scallops' tops and tassels between them.
  cairo_move_to(cr, 10, clothBottom - 6);
  cairo_line_to(cr, W - 10, clothBottom - 6);
  Stroke(cr, WithAlpha(pal::Gold, 0.9), 4);
  for (int i = 1; i < stripes; ++i) {
    const double x = 10 + i * sw;
    cairo_move_to(cr, x, clothBottom - 6);
    cairo_line_to(cr, x, clothBottom + 16);
    Stroke(cr, pal::Gold, 3);
    cairo_arc(cr, x, clothBottom + 22, 6, 0, 2 * M_PI);
    SetColor(cr, Lighten(pal::Gold, 0.15));
    cairo_fill_preserve(cr);
    Stroke(cr, Darken(pal::Gold, 0.5), 1.5);
  }
  // The beam, with its grain and two bronze caps.
  RoundedRect(cr, 0, 4, W, beamH, 10);
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, 4, 0, 4 + beamH);
  AddStop(wood, 0, Hex(0x8A5A34));
  AddStop(wood, 0.5, Hex(0x6B4226));
  AddStop(wood, 1, Hex(0x3F2615));
  cairo_set_source(cr, wood);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(wood);
  Stroke(cr, pal::Ink, 2.5);
  Rng rng(Hash("Awning"));
  for (int i = 0; i < 10; ++i) {
    const double y = rng.Range(10, beamH);
    const double x0 = rng.Range(30, W - 200);
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + 60, y - 2, x0 + 120, y + 2, x0 + rng.Range(140, 200), y);
    Stroke(cr, WithAlpha(Hex(0x2A170C), 0.45), 1.5);
  }
  for (double x : {0.0, W - 34.0}) {
    RoundedRect(cr, x, 0, 34, beamH + 8, 8);
    FillRadial(cr, x + 17, beamH / 2, 30, Lighten(pal::Gold, 0.2), Darken(pal::Gold, 0.45), true);
    Stroke(cr, pal::Ink, 2);
  }
  SavePng(cv.Out.get(), path);
}

// Two gold arrows chasing each other round a circle.
void DrawRefresh(const std::string& path) {
  const int S = 128;
  const double c = S / 2.0, r = 38;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  for (int pass = 0; pass < 2; ++pass) {
    const Color col = pass == 0 ? WithAlpha(pal::Ink, 0.9) : Hex(0xF6DC92);
    const double width = pass == 0 ? 17 : 10;
    for (int k = 0; k < 2; ++k) {
      const double a0 = k * M_PI + 0.35, a1 = a0 + M_PI - 0.75;
      cairo_new_path(cr);
      cairo_arc(cr, c, c, r, a0, a1);
      SetColor(cr, col);
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      // The head at the arc's end, pointing along the turn.
      const double hx = c + std::cos(a1) * r, hy = c + std::sin(a1) * r;
      const double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
      const double nx = std::cos(a1), ny = std::sin(a1);
      const double len = pass == 0 ? 26 : 20, half = pass == 0 ? 19 : 14;
      cairo_move_to(cr, hx + tx * len, hy + ty * len);
      cairo_line_to(cr, hx + nx * half, hy + ny * half);
      cairo_line_to(cr, hx - nx * half, hy - ny * half);
      cairo_close_path(cr);
      SetColor(cr, col);
      cairo_fill(cr);
    }
  }
  SavePng(cv.Out.get(), path);
}

// A square cinnabar stamp reading 已购, its ink patchy as a real stamp's.
void DrawSold(const std::string& path) {
  const int S = 200;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  const Color ink = WithAlpha(pal::Cinnabar, 0.92);
  RoundedRect(cr, 14, 14, S - 28, S - 28, 14);
  Stroke(cr, ink, 10);
  RoundedRect(cr, 30, 30, S - 60, S - 60, 8);
  Stroke(cr, ink, 3);
  DrawText(cr, "已", FontKind::SerifBold, 62, c, c - 34, ink);
  DrawText(cr, "购", FontKind::SerifBold, 62, c, c + 36, ink);
  Grain(cv.Out.get(), 0.25, 77, 1.4);
  SavePng(cv.Out.get(), path);
}

// A jade ribbon tag with a notched tail, for goods given away.
void DrawFreeTag(const std::string& path) {
  const int W = 128, H = 64;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  auto shape = [&](double dy) {
    cairo_move_to(cr, 6, 8 + dy);
    cairo_line_to(cr, W - 6, 8 + dy);
    cairo_line_to(cr, W - 22, H / 2.0 + dy);
    cairo_line_to(cr, W - 6, H - 8 + dy);
    cairo_line_to(cr, 6, H - 8 + dy);
    cairo_close_path(cr);
  };
  shape(3);
  SetColor(cr, WithAlpha(pal::Ink, 0.5));
  cairo_fill(cr);
  shape(0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, H - 8);
  AddStop(g, 0, Lighten(pal::Jade, 0.25));
  AddStop(g, 1, Darken(pal::Jade, 0.25));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Stroke(cr, Darken(pal::Jade, 0.6), 2.5);
  cairo_move_to(cr, 10, 14);
  cairo_line_to(cr, W - 14, 14);
  Stroke(cr, WithAlpha(pal::Gold, 0.8), 2);
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddShopScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/LevelUp/Breakthrough.png", DrawBreakthrough});
  jobs.push_back({"Image/LevelUp/GradePlate.png", DrawGradePlate});
  jobs.push_back({"Image/Shop/Awning.png", DrawAwning});
  jobs.push_back({"Image/Shop/Refresh.png", DrawRefresh});
  jobs.push_back({"Image/Shop/Sold.png", DrawSold});
  jobs.push_back({"Image/Shop/FreeTag.png", DrawFreeTag});
}

}  // namespace art
