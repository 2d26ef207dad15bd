// Pictures of the sword screens: the collection's backdrop, its filter tabs and the grade seals of its
// rows, the lit alcove a sword (or its silhouette) stands in, and the pointer under the details bubble.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

// A filter tab: lacquered cinnabar with a gold rim when chosen, ink with a faint rim when not. Both
// carry rice-paper labels, so the label reads the same on either.
void DrawTab(bool on, const std::string& path) {
  const int W = 220, H = 104, R = 26;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 3, 7, W - 6, H - 9, R);
  SetColor(cr, WithAlpha(pal::Ink, 0.55));
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, W - 6, H - 10, R);
  if (on) {
    VerticalFill(cr, 3, H - 7, {{0, Lighten(pal::Cinnabar, 0.22)}, {0.5, pal::Cinnabar}, {1, Darken(pal::Cinnabar, 0.3)}},
                 true);
    Stroke(cr, pal::Gold, 4);
  } else {
    VerticalFill(cr, 3, H - 7, {{0, Lighten(pal::Ink2, 0.08)}, {1, pal::Ink}}, true);
    Stroke(cr, WithAlpha(pal::Gold, 0.45), 2.5);
  }
  // An inner line that keeps to the plate when it stretches.
  RoundedRect(cr, 11, 10, W - 22, H - 24, R - 8);
  Stroke(cr, WithAlpha(on ? Hex(0xFFE39A) : pal::Gold, on ? 0.55 : 0.18), 1.5);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 40, 40, 40, 40);
}

// A round seal of a sword grade: an ink disc, a ring and the grade's character in the grade colour,
// so the four grades tell apart at a glance on paper.
void DrawGradeSeal(int quality, const std::string& path) {
  static const char* const glyphs[] = {"灵", "圣", "帝", "仙"};
  const int S = 112;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  Color grade = QualityColor(quality);
  cairo_arc(cr, c, c + 3, 50, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.4));
  cairo_fill(cr);
  cairo_arc(cr, c, c, 50, 0, 2 * M_PI);
  FillRadial(cr, c - 14, c - 16, 4, c, c, 52, {{0, Lighten(pal::Ink2, 0.16)}, {1, pal::Ink}}, true);
  Stroke(cr, Mix(grade, pal::Gold, 0.35), 4);
  cairo_arc(cr, c, c, 41, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(grade, 0.55), 1.5);
  DrawText(cr, glyphs[(quality - 1) % 4], FontKind::SerifBold, 50, c, c, grade, 3, pal::Ink);
  SavePng(cv.Out.get(), path);
}

// The alcove a sword stands in on a collection row: a recess of pale paper lit from within, light
// enough that a black silhouette reads on it as well as a sword does.
void DrawNiche(const std::string& path) {
  const int W = 150, H = 300;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 4, 4, W - 8, H - 8, 20);
  VerticalFill(cr, 0, H, {{0, Darken(pal::Paper2, 0.12)}, {1, Darken(pal::Paper2, 0.22)}}, true);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_pattern_t* light = cairo_pattern_create_radial(W / 2.0, H * 0.45, 6, W / 2.0, H * 0.45, H * 0.55);
  AddStop(light, 0, WithAlpha(Hex(0xFFF8E6), 0.95));
  AddStop(light, 0.55, WithAlpha(pal::Paper, 0.55));
  AddStop(light, 1, WithAlpha(pal::Paper2, 0));
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  cairo_restore(cr);
  Grain(cv.Out.get(), 0.08, 53, 1.0);
  Stroke(cr, Darken(pal::Gold, 0.35), 3);
  RoundedRect(cr, 11, 11, W - 22, H - 22, 14);
  Stroke(cr, WithAlpha(pal::Gold, 0.6), 1.5);
  SavePng(cv.Out.get(), path);
}

// The pointer under the details bubble: a paper wedge with the bubble's dark border on its two slanted
// sides, its flat top hidden under the bubble's lower edge.
void DrawBubbleArrow(const std::string& path) {
  const int W = 96, H = 60;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  cairo_move_to(cr, 4, 0);
  cairo_line_to(cr, W - 4, 0);
  cairo_line_to(cr, W / 2.0, H - 5);
  cairo_close_path(cr);
  VerticalFill(cr, 0, H, {{0, pal::Paper2}, {1, Darken(pal::Paper2, 0.06)}});
  cairo_move_to(cr, 4, 0);
  cairo_line_to(cr, W / 2.0, H - 5);
  cairo_line_to(cr, W - 4, 0);
  Stroke(cr, pal::Ink, 6);
  SavePng(cv.Out.get(), path);
}

// The collection's backdrop: rice paper with a faint ink range at its foot. Drawn at half the canvas's
// resolution: it is a soft wash under the rows, and decoding a quarter of the pixels is most of what
// the collection's first opening costs.
void DrawHall(const std::string& path) {
  const int W = 540, H = 960;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  cairo_pattern_t* g = cairo_pattern_create_radial(W / 2.0, H / 2.0, 100, W / 2.0, H / 2.0, H * 0.7);
  AddStop(g, 0, pal::Paper);
  AddStop(g, 1, pal::Paper2);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Two ranges, the far one paler: peaks from a seeded skyline, slopes washed out into mist below.
  const struct {
    double Base, Height, Alpha;
    Color Ink;
    uint32_t Seed;
  } ranges[] = {{850, 190, 0.2, Hex(0x8A8577), 91}, {940, 150, 0.24, Hex(0x6A665B), 93}};
  for (const auto& r : ranges) {
    Rng rng(r.Seed);
    double peaks[6][3];
    for (auto& p : peaks) p[0] = rng.Range(-50, W + 50), p[1] = rng.Range(70, 165), p[2] = rng.Range(0.45, 1.0);
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= W; x += 2) {
      double h = 0;
      for (auto& p : peaks) {
        double t = 1 - std::abs(x - p[0]) / p[1];
        if (t > 0) h = std::max(h, p[2] * std::pow(t, 1.35));
      }
      h += 0.12 + 0.1 * Fbm(x / 45.0, 0.5, 3, r.Seed);
      cairo_line_to(cr, x, r.Base - r.Height * h);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    FillLinear(cr, 0, r.Base - r.Height, 0, r.Base + 120,
               {{0, WithAlpha(r.Ink, r.Alpha)}, {0.6, WithAlpha(r.Ink, r.Alpha * 0.7)}, {1, WithAlpha(r.Ink, 0)}});
  }
  Grain(cv.Out.get(), 0.1, 97, 0.75);
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddSwordScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Background/SwordHall.png", DrawHall});
  jobs.push_back({"Image/Common/TabOn.png", [](const std::string& p) { DrawTab(true, p); }});
  jobs.push_back({"Image/Common/TabOff.png", [](const std::string& p) { DrawTab(false, p); }});
  for (int q = 1; q <= 4; ++q)
    jobs.push_back({"Image/Common/Grade" + std::to_string(q) + ".png", [q](const std::string& p) { DrawGradeSeal(q, p); }});
  jobs.push_back({"Image/Common/SwordNiche.png", DrawNiche});
  jobs.push_back({"Image/Common/BubbleArrow.png", DrawBubbleArrow});
}

}  // namespace art
