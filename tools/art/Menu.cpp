// Pictures of the start-up screens: the menu's round settings button (a bronze gear on an ink disc) and
// the soft golden glow that rewards pop up on.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

// A gear outline of `teeth` flat-topped teeth between radii `inner` and `outer`.
void GearPath(cairo_t* cr, double cx, double cy, double inner, double outer, int teeth) {
  const double step = 2 * M_PI / teeth;
  for (int i = 0; i < teeth; ++i) {
    double a = i * step - M_PI / 2;
    // Root, flank up, flat top, flank down: the top covers 40% of a step, the flanks 10% each.
    double pts[4][2] = {{a, inner}, {a + step * 0.1, outer}, {a + step * 0.5, outer}, {a + step * 0.6, inner}};
    for (int k = 0; k < 4; ++k) {
      double x = cx + std::cos(pts[k][0]) * pts[k][1], y = cy + std::sin(pts[k][0]) * pts[k][1];
      if (i == 0 && k == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_arc(cr, cx, cy, inner, a + step * 0.6, a + step);
  }
  cairo_close_path(cr);
}

void DrawSetting(const std::string& path) {
  const int S = 256;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  // A drop shadow, then the ink disc with a gold rim.
  cairo_arc(cr, c, c + 6, 118, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.45));
  cairo_fill(cr);
  cairo_arc(cr, c, c, 116, 0, 2 * M_PI);
  FillRadial(cr, c - 30, c - 40, 10, c, c, 120, {{0, Lighten(pal::Indigo, 0.18)}, {1, Darken(pal::Ink2, 0.2)}}, true);
  Stroke(cr, pal::Gold, 7, CAIRO_LINE_CAP_BUTT);
  cairo_arc(cr, c, c, 104, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(pal::Gold, 0.45), 2, CAIRO_LINE_CAP_BUTT);
  // The bronze gear with a dark hub and a jade eye.
  GearPath(cr, c, c, 58, 80, 8);
  FillLinear(cr, c - 80, c - 80, c + 80, c + 80,
             {{0, Hex(0xF6DC92)}, {0.5, pal::Gold}, {1, Darken(pal::Gold, 0.45)}}, true);
  Stroke(cr, pal::Ink, 4, CAIRO_LINE_CAP_BUTT);
  cairo_arc(cr, c, c, 30, 0, 2 * M_PI);
  SetColor(cr, pal::Ink2);
  cairo_fill_preserve(cr);
  Stroke(cr, Darken(pal::Gold, 0.3), 3, CAIRO_LINE_CAP_BUTT);
  cairo_arc(cr, c, c, 15, 0, 2 * M_PI);
  FillRadial(cr, c - 5, c - 6, 2, c, c, 16, {{0, Lighten(pal::Jade, 0.5)}, {1, pal::Jade}});
  SavePng(cv.Out.get(), path);
}

// A round glow fading from warm gold to nothing, with faint rays.
void DrawGlow(const std::string& path) {
  const int S = 256;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  Rays(cr, c, c, c, 12, 9, 10, 0.5);
  cairo_arc(cr, c, c, c, 0, 2 * M_PI);
  FillRadial(cr, c, c, 0, c, c, c,
             {{0, WithAlpha(Hex(0xFFF6D8), 0.95)}, {0.35, WithAlpha(pal::Gold, 0.55)}, {1, WithAlpha(pal::Gold, 0)}});
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddMenuJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Common/Setting.png", DrawSetting});
  jobs.push_back({"Image/Common/Glow.png", DrawGlow});
}

}  // namespace art
