// Pictures of the forge screens: the forge hall behind the furnaces (1080 x 1920 drawn at half size, dark stone and
// timber lit by the furnace) and the snapped blade of a failed forge (512 x 512).
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

constexpr int HW = 1080, HH = 1920;
constexpr double FurnaceY = 640;  // where the forge screen stands its furnace, from the top

// [SECTION] Forge hall
void Pillar(cairo_t* cr, double x, double w) {
  cairo_rectangle(cr, x, 0, w, HH);
  FillLinear(cr, x, 0, x + w, 0, {{0, Hex(0x1A0F0A)}, {0.35, Hex(0x5A2E1C)}, {0.6, Hex(0x3E1F13)}, {1, Hex(0x140B07)}});
  // Bronze bands where beams would meet the pillar.
  for (double y : {300.0, 1240.0}) {
    cairo_rectangle(cr, x - 6, y, w + 12, 34);
    FillLinear(cr, 0, y, 0, y + 34, {{0, Hex(0xB98A45)}, {1, Hex(0x5C3F1C)}});
  }
}

// A paper lantern hung from the beam, with its own small glow.
void Lantern(cairo_t* cr, double cx, const char* glyph) {
  const double top = 170, cy = 330, rx = 74, ry = 96;
  cairo_move_to(cr, cx, 0);
  cairo_line_to(cr, cx, top);
  SetColor(cr, Hex(0x0E0B09));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx * 2.6, ry * 2.2);
  cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(halo, 0, WithAlpha(Hex(0xFF7A3A), 0.35));
  AddStop(halo, 1, WithAlpha(Hex(0xFF7A3A), 0));
  cairo_set_source(cr, halo);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  cairo_restore(cr);

  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillRadial(cr, cx - 18, cy - 20, 8, cx, cy, ry * 1.05,
             {{0, Hex(0xFF9A5A)}, {0.55, Lighten(pal::Cinnabar, 0.05)}, {1, Darken(pal::Cinnabar, 0.45)}});
  // Ribs of the paper.
  for (int i = -2; i <= 2; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx * (0.2 + 0.27 * std::abs(i)) + 1, ry);
    cairo_arc(cr, 0, 0, 1, -M_PI / 2, M_PI / 2);
    cairo_restore(cr);
  }
  SetColor(cr, WithAlpha(Darken(pal::Cinnabar, 0.5), 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (double y : {cy - ry + 4, cy + ry - 4}) {
    RoundedRect(cr, cx - 44, y - 12, 88, 24, 6);
    SetColor(cr, pal::Gold);
    cairo_fill_preserve(cr);
    SetColor(cr, Darken(pal::Gold, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  DrawText(cr, glyph, FontKind::SerifBold, 72, cx, cy, WithAlpha(Hex(0x3A0E0A), 0.85));
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * 8, cy + ry + 8);
    cairo_line_to(cr, cx + i * 12, cy + ry + 70);
  }
  SetColor(cr, Darken(pal::Cinnabar, 0.2));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

void DrawHall(const std::string& path) {
  // Drawn in screen units at half resolution: a soft, dark backdrop loses nothing, and a quarter of
  // the pixels keeps its decode inside the first opening of the forge.
  Canvas cv(HW / 2, HH / 2);
  cairo_t* cr = *cv;
  cairo_scale(cr, 0.5, 0.5);

  // Smoky dark above, warmer towards the floor.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, HH);
  AddStop(sky, 0, Hex(0x141317));
  AddStop(sky, 0.45, Hex(0x24191A));
  AddStop(sky, 1, Hex(0x2E1D15));
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // The back wall's stone courses, barely lit.
  for (int row = 0; row < 26; ++row) {
    double y = row * 40.0;
    double shift = (row % 2) * 70.0;
    for (double x = -shift; x < HW; x += 140) {
      RoundedRect(cr, x + 3, y + 3, 134, 34, 5);
      SetColor(cr, WithAlpha(Hex(0x3A2E2A), 0.22 + 0.08 * std::sin(x * 0.03 + row)));
      cairo_fill(cr);
    }
  }

  // The floor: flagstones receding towards the furnace.
  const double horizon = 960, floorTop = 1000;
  cairo_rectangle(cr, 0, floorTop, HW, HH - floorTop);
  FillLinear(cr, 0, floorTop, 0, HH, {{0, Hex(0x2A2019)}, {1, Hex(0x17120F)}});
  SetColor(cr, WithAlpha(Hex(0x0C0907), 0.55));
  cairo_set_line_width(cr, 3);
  for (int i = -8; i <= 8; ++i) {
    cairo_move_to(cr, HW / 2.0 + i * 40, floorTop);
    cairo_line_to(cr, HW / 2.0 + i * 260, HH);
  }
  for (double t = 0.06; t < 1; t *= 1.55) {
    double y = floorTop + (HH - floorTop) * t;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, HW, y);
  }
  cairo_stroke(cr);

  // Firelight from the furnace: a wide warm bloom and a tighter core on the floor.
  auto bloom = [&](double cx, double cy, double rx, double ry, Color c, double a) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(g, 0, WithAlpha(c, a));
    AddStop(g, 0.5, WithAlpha(c, a * 0.35));
    AddStop(g, 1, WithAlpha(c, 0));
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  };
  bloom(HW / 2.0, FurnaceY, 760, 760, Hex(0xFF8A3C), 0.42);
  bloom(HW / 2.0, horizon + 20, 620, 150, Hex(0xFFB25A), 0.35);

  // A round stone dais under the furnace.
  cairo_save(cr);
  cairo_translate(cr, HW / 2.0, horizon - 10);
  cairo_scale(cr, 400, 70);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  FillLinear(cr, 0, horizon - 80, 0, horizon + 60, {{0, Hex(0x6B5A4A)}, {1, Hex(0x2E251E)}});
  cairo_save(cr);
  cairo_translate(cr, HW / 2.0, horizon - 16);
  cairo_scale(cr, 330, 50);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, WithAlpha(pal::Gold, 0.35));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // Timber pillars at the sides frame the furnace; lanterns hang clear of the furnace arrows.
  Pillar(cr, -20, 110);
  Pillar(cr, HW - 90, 110);
  Lantern(cr, 190, "铸");
  Lantern(cr, HW - 190, "剑");

  // Embers rising from the fire.
  Surface embers = NewSurface(HW, HH);
  {
    Context e = NewContext(embers.get());
    Rng rng(Hash("ForgeHallEmbers"));
    for (int i = 0; i < 70; ++i) {
      double x = HW / 2.0 + rng.Range(-430, 430);
      double y = rng.Range(160, horizon);
      double r = rng.Range(2, 6) * (1 - (horizon - y) / horizon * 0.5);
      cairo_arc(e.get(), x, y, r, 0, 2 * M_PI);
      SetColor(e.get(), WithAlpha(Mix(Hex(0xFFD27A), Hex(0xFF6A2A), rng.Next()), rng.Range(0.35, 0.9)));
      cairo_fill(e.get());
    }
  }
  PaintGlow(cr, embers.get(), 10, Hex(0xFF8A3C), 1.2);
  cairo_set_source_surface(cr, embers.get(), 0, 0);
  cairo_paint(cr);

  // Darker corners keep the eye on the furnace and the slots.
  cairo_pattern_t* v = cairo_pattern_create_radial(HW / 2.0, HH * 0.45, HW * 0.45, HW / 2.0, HH * 0.45, HH * 0.75);
  AddStop(v, 0, WithAlpha(pal::Ink, 0));
  AddStop(v, 1, WithAlpha(pal::Ink, 0.7));
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  // Already at half the reference size: a phone at half of it shows it texel for pixel.
  SavePng(cv.Out.get(), path, false);
}

// [SECTION] Snapped blade
void BladePiece(cairo_t* cr, double len, double w, bool tip) {
  // Along +y from the origin; the broken end is jagged.
  cairo_new_path(cr);
  cairo_move_to(cr, -w / 2, 0);
  cairo_line_to(cr, -w * 0.15, -8);
  cairo_line_to(cr, w * 0.1, 6);
  cairo_line_to(cr, w / 2, -4);
  if (tip) {
    cairo_line_to(cr, w / 2, len - w * 1.4);
    cairo_line_to(cr, 0, len);
    cairo_line_to(cr, -w / 2, len - w * 1.4);
  } else {
    cairo_line_to(cr, w / 2, len);
    cairo_line_to(cr, -w / 2, len);
  }
  cairo_close_path(cr);
  FillLinear(cr, -w / 2, 0, w / 2, 0,
             {{0, Hex(0x4A4C52)}, {0.45, Hex(0xB9BCC2)}, {0.55, Hex(0x8D9096)}, {1, Hex(0x35363B)}}, true);
  SetColor(cr, Hex(0x17171A));
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // A crack running up from the break.
  cairo_move_to(cr, -w * 0.05, 8);
  cairo_line_to(cr, w * 0.12, len * 0.18);
  cairo_line_to(cr, -w * 0.08, len * 0.3);
  SetColor(cr, WithAlpha(Hex(0x17171A), 0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void DrawBroken(const std::string& path) {
  const int S = 512;
  Canvas cv(S, S);
  cairo_t* cr = *cv;

  // Smoke left by the cooled fire.
  Surface smoke = NewSurface(S, S);
  {
    Context s = NewContext(smoke.get());
    Rng rng(Hash("BrokenSmoke"));
    for (int i = 0; i < 16; ++i) {
      cairo_arc(s.get(), S / 2.0 + rng.Range(-150, 150), rng.Range(90, 300), rng.Range(30, 70), 0, 2 * M_PI);
      SetColor(s.get(), WithAlpha(Hex(0x8A8577), rng.Range(0.12, 0.3)));
      cairo_fill(s.get());
    }
  }
  Blur(smoke.get(), 22);
  cairo_set_source_surface(cr, smoke.get(), 0, 0);
  cairo_paint(cr);

  // A scorched patch on the ground.
  Shadow(cr, S / 2.0, 420, 200, 40, 0.55);

  // The hilt half, standing askew.
  cairo_save(cr);
  cairo_translate(cr, 200, 410);
  cairo_rotate(cr, -0.3);
  // Grip and guard below the stub of the blade.
  RoundedRect(cr, -14, -10, 28, 110, 8);
  SetColor(cr, Hex(0x3B2414));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (double y = 6; y < 96; y += 16) {
    cairo_move_to(cr, -13, y);
    cairo_line_to(cr, 13, y + 8);
  }
  SetColor(cr, WithAlpha(Hex(0xC9A25A), 0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, -62, -30, 124, 24, 10);
  FillLinear(cr, 0, -30, 0, -6, {{0, Hex(0xE2C07A)}, {1, Hex(0x7A5626)}}, true);
  SetColor(cr, pal::Ink);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 110, 16, 0, 2 * M_PI);
  SetColor(cr, Hex(0xB98A45));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Ink);
  cairo_stroke(cr);
  cairo_translate(cr, 0, -30);
  cairo_rotate(cr, M_PI);
  BladePiece(cr, 120, 40, false);
  cairo_restore(cr);

  // The tip half, fallen across the ground.
  cairo_save(cr);
  cairo_translate(cr, 290, 360);
  cairo_rotate(cr, -1.95);
  BladePiece(cr, 210, 40, true);
  cairo_restore(cr);

  // Shards between the two halves.
  Rng rng(Hash("BrokenShards"));
  for (int i = 0; i < 7; ++i) {
    double x = rng.Range(230, 330), y = rng.Range(330, 420), s = rng.Range(8, 18);
    double a = rng.Range(0, 2 * M_PI);
    cairo_move_to(cr, x + s * std::cos(a), y + s * std::sin(a));
    cairo_line_to(cr, x + s * std::cos(a + 2.3), y + s * std::sin(a + 2.3));
    cairo_line_to(cr, x + s * 0.6 * std::cos(a + 4.1), y + s * 0.6 * std::sin(a + 4.1));
    cairo_close_path(cr);
    SetColor(cr, Hex(0xA9ACB2));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x17171A));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddForgeScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Forge/Hall.png", DrawHall});
  jobs.push_back({"Image/Forge/Broken.png", DrawBroken});
}

}  // namespace art
