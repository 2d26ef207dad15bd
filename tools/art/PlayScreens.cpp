// Pictures of the play screens: the round seal ring behind attribute and realm glyphs, the jade ring of
// the cultivate button, the summary scroll and heaven-trial buttons, and the small video mark of the
// ad offers.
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

void RadialDisc(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
  AddStop(g, 0, inner);
  AddStop(g, 1, outer);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A paper disc inside a double cinnabar ring, worn like a seal: the glyph is drawn over it as text.
void DrawSealRing(const std::string& path) {
  const int S = 256;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_arc(cr, c, c + 5, 120, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.3));
  cairo_fill(cr);
  RadialDisc(cr, c, c, 118, Lighten(pal::Paper, 0.3), pal::Paper2);
  Grain(cv.Out.get(), 0.1, 53, 1.0);
  cairo_arc(cr, c, c, 112, 0, 2 * M_PI);
  Stroke(cr, pal::Cinnabar, 9);
  // The inner ring is broken in four places, like a worn stamp.
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2 + 0.2;
    cairo_arc(cr, c, c, 96, a, a + M_PI / 2 - 0.4);
    Stroke(cr, WithAlpha(pal::Cinnabar, 0.8), 3);
  }
  SavePng(cv.Out.get(), path);
}

// The cultivate button: a jade ring with a gold rim and cloud notches, dark inside for the taiji.
void DrawCultivateRing(const std::string& path) {
  const int S = 320;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_arc(cr, c, c + 8, 150, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.5));
  cairo_fill(cr);
  cairo_arc(cr, c, c, 148, 0, 2 * M_PI);
  cairo_pattern_t* jade = cairo_pattern_create_linear(0, 0, S, S);
  AddStop(jade, 0, Lighten(pal::Jade, 0.45));
  AddStop(jade, 0.5, pal::Jade);
  AddStop(jade, 1, Darken(pal::Jade, 0.45));
  cairo_set_source(cr, jade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(jade);
  Stroke(cr, pal::Gold, 6);
  // Eight cloud notches around the ring.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    double x = c + std::cos(a) * 128, y = c + std::sin(a) * 128;
    cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
    SetColor(cr, Lighten(pal::Gold, 0.25));
    cairo_fill_preserve(cr);
    Stroke(cr, Darken(pal::Gold, 0.4), 2);
  }
  cairo_arc(cr, c, c, 108, 0, 2 * M_PI);
  SetColor(cr, pal::Ink);
  cairo_fill_preserve(cr);
  Stroke(cr, Darken(pal::Gold, 0.2), 4);
  // A soft sheen over the upper left.
  cairo_arc(cr, c, c, 142, M_PI * 1.05, M_PI * 1.55);
  Stroke(cr, WithAlpha(Hex(0xFFFFFF), 0.35), 8);
  SavePng(cv.Out.get(), path);
}

// The life summary: a rolled scroll on an ink disc with a gold rim.
void DrawInfoIcon(const std::string& path) {
  const int S = 256;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_arc(cr, c, c + 6, 118, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.45));
  cairo_fill(cr);
  RadialDisc(cr, c, c, 116, Lighten(pal::Indigo, 0.18), Darken(pal::Ink2, 0.2));
  cairo_arc(cr, c, c, 116, 0, 2 * M_PI);
  Stroke(cr, pal::Gold, 7);
  // The sheet, its two rollers and three lines of writing.
  RoundedRect(cr, c - 52, c - 62, 104, 124, 6);
  SetColor(cr, pal::Paper);
  cairo_fill_preserve(cr);
  Stroke(cr, pal::Ink, 3);
  for (double y : {c - 66.0, c + 66.0}) {
    RoundedRect(cr, c - 66, y - 9, 132, 18, 9);
    SetColor(cr, Darken(pal::Gold, 0.2));
    cairo_fill_preserve(cr);
    Stroke(cr, pal::Ink, 3);
  }
  for (int i = 0; i < 3; ++i) {
    double x = c + 28 - i * 28;
    cairo_move_to(cr, x, c - 40);
    cairo_line_to(cr, x, c + (i == 1 ? 20 : 40));
    Stroke(cr, pal::Ink2, 6);
  }
  cairo_arc(cr, c + 30, c + 36, 10, 0, 2 * M_PI);
  SetColor(cr, pal::Cinnabar);
  cairo_fill(cr);
  SavePng(cv.Out.get(), path);
}

// The heaven trial: a gold bolt striking out of a cloud.
void DrawLawIcon(const std::string& path) {
  const int S = 256;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  Surface glow = NewSurface(S, S);
  {
    Context g = NewContext(glow.get());
    cairo_move_to(g.get(), 140, 70);
    cairo_line_to(g.get(), 92, 150);
    cairo_line_to(g.get(), 130, 150);
    cairo_line_to(g.get(), 104, 232);
    cairo_line_to(g.get(), 176, 128);
    cairo_line_to(g.get(), 138, 128);
    cairo_line_to(g.get(), 166, 70);
    cairo_close_path(g.get());
    SetColor(g.get(), Hex(0xFFFFFF));
    cairo_fill(g.get());
  }
  PaintGlow(cr, glow.get(), 14, Hex(0xFFE9A8), 0.9);
  // The cloud: overlapping puffs with an ink outline.
  const double puffs[5][3] = {{70, 92, 36}, {112, 70, 44}, {160, 80, 38}, {196, 100, 28}, {40, 108, 24}};
  for (const auto& p : puffs) cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI), cairo_new_sub_path(cr);
  SetColor(cr, Lighten(pal::Paper, 0.2));
  cairo_fill_preserve(cr);
  Stroke(cr, pal::Ink2, 4);
  cairo_rectangle(cr, 30, 100, 180, 30);
  SetColor(cr, Lighten(pal::Paper, 0.2));
  cairo_fill(cr);
  cairo_move_to(cr, 28, 128);
  cairo_line_to(cr, 214, 128);
  Stroke(cr, pal::Ink2, 4);
  cairo_set_source_surface(cr, glow.get(), 0, 0);
  cairo_move_to(cr, 140, 70);
  cairo_line_to(cr, 92, 150);
  cairo_line_to(cr, 130, 150);
  cairo_line_to(cr, 104, 232);
  cairo_line_to(cr, 176, 128);
  cairo_line_to(cr, 138, 128);
  cairo_line_to(cr, 166, 70);
  cairo_close_path(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, 70, 0, 232);
  AddStop(gold, 0, Hex(0xFFF1C4));
  AddStop(gold, 1, pal::Gold);
  cairo_set_source(cr, gold);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  Stroke(cr, Darken(pal::Cinnabar, 0.2), 4);
  SavePng(cv.Out.get(), path);
}

// The mark of an ad offer: a play triangle in a rounded paper screen.
void DrawAdVideo(const std::string& path) {
  const int S = 128;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  RoundedRect(cr, 8, 20, S - 16, S - 40, 18);
  SetColor(cr, pal::Paper);
  cairo_fill_preserve(cr);
  Stroke(cr, pal::Ink, 5);
  cairo_move_to(cr, 52, 44);
  cairo_line_to(cr, 86, 64);
  cairo_line_to(cr, 52, 84);
  cairo_close_path(cr);
  SetColor(cr, pal::Cinnabar);
  cairo_fill_preserve(cr);
  Stroke(cr, Darken(pal::Cinnabar, 0.4), 3);
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddPlayScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Common/SealRing.png", DrawSealRing});
  jobs.push_back({"Image/Common/CultivateRing.png", DrawCultivateRing});
  jobs.push_back({"Image/Common/IconInfo.png", DrawInfoIcon});
  jobs.push_back({"Image/Common/IconLaw.png", DrawLawIcon});
  jobs.push_back({"Image/Common/AdVideo.png", DrawAdVideo});
}

}  // namespace art
