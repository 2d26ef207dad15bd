// Pictures of the forge screens: the snapped blade of a failed forge (512 x 512).
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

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
  cairo_pattern_t* g = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
  AddStop(g, 0, Hex(0x4A4C52));
  AddStop(g, 0.45, Hex(0xB9BCC2));
  AddStop(g, 0.55, Hex(0x8D9096));
  AddStop(g, 1, Hex(0x35363B));
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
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
  cairo_save(cr);
  cairo_translate(cr, S / 2.0, 420);
  cairo_scale(cr, 200, 40);
  cairo_pattern_t* ash = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(ash, 0, WithAlpha(pal::Ink, 0.55));
  AddStop(ash, 1, WithAlpha(pal::Ink, 0));
  cairo_set_source(cr, ash);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(ash);
  cairo_restore(cr);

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
  cairo_pattern_t* guard = cairo_pattern_create_linear(0, -30, 0, -6);
  AddStop(guard, 0, Hex(0xE2C07A));
  AddStop(guard, 1, Hex(0x7A5626));
  cairo_set_source(cr, guard);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(guard);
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
  jobs.push_back({"Image/Forge/Broken.png", DrawBroken});
}

}  // namespace art
