// Pictures of the story-event, trial-result and life-summary screens: the hanging scroll the events are
// told on, an ink divider, the two seals of a heaven trial (passed, failed) and the meditating
// cultivator at the head of the summary.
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

void FillLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                std::initializer_list<std::pair<double, Color>> stops, bool preserve = false) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (auto& s : stops) AddStop(g, s.first, s.second);
  cairo_set_source(cr, g);
  if (preserve) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// [SECTION] Scroll
// A wooden roller across the picture at height y, its knobs reaching the picture's sides.
void Roller(cairo_t* cr, int w, double y) {
  const double r = 17;
  RoundedRect(cr, 22, y - r, w - 44, 2 * r, r);
  FillLinear(cr, 0, y - r, 0, y + r,
             {{0, Hex(0x8A5A34)}, {0.35, Hex(0xB98556)}, {0.7, Hex(0x5E3A1F)}, {1, Hex(0x3A2414)}});
  RoundedRect(cr, 22, y - r, w - 44, 2 * r, r);
  Stroke(cr, Hex(0x2A180C), 2.5);
  for (int side = 0; side < 2; ++side) {
    double cx = side ? w - 16 : 16;
    cairo_arc(cr, cx, y, 15, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 4, y - 5, 2, cx, y, 16);
    AddStop(g, 0, Hex(0xF6DC92));
    AddStop(g, 0.6, pal::Gold);
    AddStop(g, 1, Darken(pal::Gold, 0.5));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, Darken(pal::Gold, 0.6), 2);
  }
}

// Rice paper hanging between two rollers, with a thin brocade border; nine-slice so it stretches.
void DrawScroll(const std::string& path) {
  const int W = 320, H = 320;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  // A soft shadow under the paper, then the paper.
  cairo_rectangle(cr, 40, 30, W - 80, H - 52);
  SetColor(cr, WithAlpha(pal::Ink, 0.35));
  cairo_fill(cr);
  cairo_rectangle(cr, 36, 24, W - 72, H - 48);
  FillLinear(cr, 0, 24, 0, H - 24, {{0, pal::Paper}, {0.5, Hex(0xF0E4C8)}, {1, pal::Paper2}});
  Grain(cv.Out.get(), 0.1, 71, 1.0);
  // Brocade bands along the sides and next to the rollers.
  cairo_rectangle(cr, 36, 24, W - 72, H - 48);
  Stroke(cr, Darken(pal::Paper2, 0.45), 3);
  cairo_rectangle(cr, 50, 50, W - 100, H - 100);
  Stroke(cr, WithAlpha(pal::Cinnabar, 0.75), 3);
  cairo_rectangle(cr, 57, 57, W - 114, H - 114);
  Stroke(cr, WithAlpha(pal::Gold, 0.8), 1.5);
  Roller(cr, W, 24);
  Roller(cr, W, H - 24);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 80, 84, 80, 84);
}

// [SECTION] Divider
// A tapering ink stroke with a gold lozenge in its middle.
void DrawDivider(const std::string& path) {
  const int W = 720, H = 48;
  const double cy = H / 2.0, cx = W / 2.0;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  for (int side = 0; side < 2; ++side) {
    double dir = side ? 1 : -1;
    cairo_move_to(cr, cx + dir * 30, cy - 3.5);
    cairo_curve_to(cr, cx + dir * 200, cy - 4, cx + dir * 300, cy - 1.5, cx + dir * (cx - 6), cy);
    cairo_curve_to(cr, cx + dir * 300, cy + 1.5, cx + dir * 200, cy + 4, cx + dir * 30, cy + 3.5);
    cairo_close_path(cr);
    FillLinear(cr, cx, 0, cx + dir * cx, 0, {{0, WithAlpha(pal::Ink2, 0.9)}, {1, WithAlpha(pal::Ink2, 0.0)}});
  }
  cairo_move_to(cr, cx, cy - 16);
  cairo_line_to(cr, cx + 20, cy);
  cairo_line_to(cr, cx, cy + 16);
  cairo_line_to(cr, cx - 20, cy);
  cairo_close_path(cr);
  SetColor(cr, pal::Gold);
  cairo_fill_preserve(cr);
  Stroke(cr, Darken(pal::Gold, 0.5), 2);
  cairo_arc(cr, cx, cy, 4.5, 0, 2 * M_PI);
  SetColor(cr, pal::Cinnabar);
  cairo_fill(cr);
  SavePng(cv.Out.get(), path);
}

// [SECTION] Trial seals
// Passed: a gold seal ring over radiant light, the glyph 过 in its middle.
void DrawTrialPass(const std::string& path) {
  const int S = 320;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_save(cr);
  cairo_translate(cr, c, c);
  for (int i = 0; i < 16; ++i) {
    cairo_rotate(cr, 2 * M_PI / 16);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, -12, -c);
    cairo_line_to(cr, 12, -c);
    cairo_close_path(cr);
  }
  cairo_pattern_t* rays = cairo_pattern_create_radial(0, 0, 40, 0, 0, c);
  AddStop(rays, 0, WithAlpha(Hex(0xFFF1C4), 0.8));
  AddStop(rays, 1, WithAlpha(pal::Gold, 0));
  cairo_set_source(cr, rays);
  cairo_fill(cr);
  cairo_pattern_destroy(rays);
  cairo_restore(cr);

  cairo_arc(cr, c, c, 104, 0, 2 * M_PI);
  cairo_pattern_t* disc = cairo_pattern_create_radial(c - 30, c - 36, 10, c, c, 110);
  AddStop(disc, 0, Lighten(pal::Jade, 0.35));
  AddStop(disc, 1, Darken(pal::Jade, 0.45));
  cairo_set_source(cr, disc);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);
  cairo_arc(cr, c, c, 104, 0, 2 * M_PI);
  Stroke(cr, pal::Gold, 10);
  cairo_arc(cr, c, c, 88, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(Hex(0xF6DC92), 0.8), 2.5);
  DrawText(cr, "过", FontKind::SerifBold, 112, c, c, Hex(0xF6DC92), 6, Darken(pal::Jade, 0.6));
  SavePng(cv.Out.get(), path);
}

// Failed: a square cinnabar seal split by a crack, the glyph 败 in paper colour.
void DrawTrialFail(const std::string& path) {
  const int S = 320;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  Rng rng(Hash("TrialFail"));
  // A rough-edged square: the edge wanders a little, as a seal pressed by hand.
  const double half = 112;
  const int steps = 14;
  auto wobble = [&] { return rng.Range(-4.0, 4.0); };
  cairo_move_to(cr, c - half, c - half);
  for (int side = 0; side < 4; ++side)
    for (int k = 1; k <= steps; ++k) {
      double t = static_cast<double>(k) / steps;
      double x = 0, y = 0;
      switch (side) {
        case 0: x = c - half + 2 * half * t; y = c - half + wobble(); break;
        case 1: x = c + half + wobble(); y = c - half + 2 * half * t; break;
        case 2: x = c + half - 2 * half * t; y = c + half + wobble(); break;
        default: x = c - half + wobble(); y = c + half - 2 * half * t; break;
      }
      cairo_line_to(cr, x, y);
    }
  cairo_close_path(cr);
  FillLinear(cr, 0, c - half, 0, c + half, {{0, Lighten(pal::Cinnabar, 0.12)}, {1, Darken(pal::Cinnabar, 0.25)}});
  Grain(cv.Out.get(), 0.3, 83, 1.2);
  cairo_rectangle(cr, c - half + 14, c - half + 14, 2 * half - 28, 2 * half - 28);
  Stroke(cr, WithAlpha(pal::Paper, 0.85), 4);
  DrawText(cr, "败", FontKind::SerifBold, 132, c, c, pal::Paper);
  // The crack runs from the top right corner down to the bottom left, through the glyph.
  cairo_move_to(cr, c + half - 10, c - half - 6);
  const double pts[][2] = {{c + 40, c - 60}, {c + 52, c - 18}, {c - 6, c + 8}, {c + 8, c + 44}, {c - 50, c + 86},
                           {c - half + 4, c + half + 8}};
  for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
  Stroke(cr, pal::Ink, 7);
  cairo_move_to(cr, c + half - 10, c - half - 6);
  for (auto& p : pts) cairo_line_to(cr, p[0] + 2, p[1] + 1);
  Stroke(cr, WithAlpha(Hex(0xF6DC92), 0.6), 1.5);
  SavePng(cv.Out.get(), path);
}

// [SECTION] Portrait
// A cultivator seated in meditation before a sword, inside an ink disc with mist and a gold ring.
void DrawPortrait(const std::string& path) {
  const int S = 320;
  const double c = S / 2.0;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_arc(cr, c, c + 5, 150, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.4));
  cairo_fill(cr);
  cairo_arc(cr, c, c, 148, 0, 2 * M_PI);
  cairo_pattern_t* disc = cairo_pattern_create_radial(c, c - 50, 10, c, c, 150);
  AddStop(disc, 0, Lighten(pal::Indigo, 0.35));
  AddStop(disc, 1, Darken(pal::Ink2, 0.15));
  cairo_set_source(cr, disc);
  cairo_fill(cr);
  cairo_pattern_destroy(disc);

  cairo_save(cr);
  cairo_arc(cr, c, c, 146, 0, 2 * M_PI);
  cairo_clip(cr);
  // A full moon and far peaks behind the figure.
  cairo_arc(cr, c, c - 40, 70, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Paper, 0.22));
  cairo_fill(cr);
  cairo_move_to(cr, 0, c + 60);
  cairo_line_to(cr, 50, c + 10);
  cairo_line_to(cr, 90, c + 40);
  cairo_line_to(cr, 140, c - 10);
  cairo_line_to(cr, 200, c + 50);
  cairo_line_to(cr, 250, c + 5);
  cairo_line_to(cr, S, c + 55);
  cairo_line_to(cr, S, S);
  cairo_line_to(cr, 0, S);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(Darken(pal::Indigo, 0.3), 0.9));
  cairo_fill(cr);

  // The sword floats across the moon behind the figure, point up and to the right, with a soft glow.
  cairo_save(cr);
  cairo_translate(cr, c, c - 40);
  cairo_rotate(cr, M_PI / 4);
  cairo_arc(cr, 0, 0, 60, 0, 2 * M_PI);
  cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 4, 0, 0, 60);
  AddStop(halo, 0, WithAlpha(Hex(0xFFFFFF), 0.25));
  AddStop(halo, 1, WithAlpha(Hex(0xFFFFFF), 0));
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  cairo_move_to(cr, 0, -118);
  cairo_line_to(cr, 8, -98);
  cairo_line_to(cr, 8, 70);
  cairo_line_to(cr, -8, 70);
  cairo_line_to(cr, -8, -98);
  cairo_close_path(cr);
  FillLinear(cr, -8, 0, 8, 0, {{0, Hex(0xC9D3DC)}, {0.5, Hex(0xFFFFFF)}, {1, Hex(0x8C99A6)}});
  cairo_move_to(cr, 0, -110);
  cairo_line_to(cr, 0, 66);
  Stroke(cr, WithAlpha(Hex(0x8C99A6), 0.8), 1.2);
  cairo_rectangle(cr, -26, 70, 52, 9);
  SetColor(cr, pal::Gold);
  cairo_fill(cr);
  cairo_rectangle(cr, -5, 79, 10, 34);
  SetColor(cr, Hex(0x5E3A1F));
  cairo_fill(cr);
  cairo_arc(cr, 0, 117, 6, 0, 2 * M_PI);
  SetColor(cr, pal::Gold);
  cairo_fill(cr);
  cairo_restore(cr);

  // The seated figure: crossed legs, robe with sleeves over the knees, head with a topknot.
  Color robe = Hex(0x141418);
  cairo_save(cr);
  cairo_translate(cr, c, 262);
  cairo_scale(cr, 1, 0.36);
  cairo_arc(cr, 0, 0, 96, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, robe);
  cairo_fill(cr);
  // Body: narrow at the shoulders, widening into the sleeves that rest on the knees.
  cairo_move_to(cr, c - 22, 160);
  cairo_curve_to(cr, c - 44, 164, c - 54, 178, c - 58, 200);
  cairo_curve_to(cr, c - 66, 226, c - 84, 240, c - 92, 258);
  cairo_line_to(cr, c + 92, 258);
  cairo_curve_to(cr, c + 84, 240, c + 66, 226, c + 58, 200);
  cairo_curve_to(cr, c + 54, 178, c + 44, 164, c + 22, 160);
  cairo_close_path(cr);
  SetColor(cr, robe);
  cairo_fill(cr);
  // Neck, head and topknot.
  cairo_rectangle(cr, c - 9, 146, 18, 18);
  cairo_fill(cr);
  cairo_arc(cr, c, 132, 22, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, c, 104, 9, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_rectangle(cr, c - 14, 108, 28, 5);
  SetColor(cr, pal::Gold);
  cairo_fill(cr);
  // The robe's collar and the fold of the sleeves, in a faint gold rim light.
  cairo_move_to(cr, c - 18, 164);
  cairo_line_to(cr, c, 196);
  cairo_line_to(cr, c + 18, 164);
  Stroke(cr, WithAlpha(pal::Gold, 0.6), 2.5);
  cairo_move_to(cr, c - 58, 204);
  cairo_curve_to(cr, c - 40, 236, c - 14, 240, c, 236);
  cairo_curve_to(cr, c + 14, 240, c + 40, 236, c + 58, 204);
  Stroke(cr, WithAlpha(pal::Gold, 0.45), 2);
  cairo_move_to(cr, c - 90, 256);
  cairo_curve_to(cr, c - 80, 238, c - 64, 222, c - 58, 200);
  cairo_curve_to(cr, c - 52, 176, c - 42, 164, c - 22, 160);
  Stroke(cr, WithAlpha(pal::Gold, 0.6), 2.5);
  cairo_arc(cr, c, 132, 22, M_PI * 0.6, M_PI * 1.4);
  Stroke(cr, WithAlpha(pal::Gold, 0.6), 2.5);
  // Mist across the lower part.
  for (int i = 0; i < 3; ++i) {
    double y = 250 + i * 22;
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 80, y - 14, 160, y + 12, S, y - 6);
    cairo_line_to(cr, S, y + 14);
    cairo_curve_to(cr, 160, y + 26, 80, y, 0, y + 14);
    cairo_close_path(cr);
    SetColor(cr, WithAlpha(pal::Paper, 0.10 + 0.04 * i));
    cairo_fill(cr);
  }
  cairo_restore(cr);

  cairo_arc(cr, c, c, 147, 0, 2 * M_PI);
  Stroke(cr, pal::Gold, 6);
  cairo_arc(cr, c, c, 136, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(pal::Gold, 0.45), 2);
  SavePng(cv.Out.get(), path);
}

}  // namespace

void AddEventScreenJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Event/Scroll.png", DrawScroll});
  jobs.push_back({"Image/Event/Divider.png", DrawDivider});
  jobs.push_back({"Image/Event/TrialPass.png", DrawTrialPass});
  jobs.push_back({"Image/Event/TrialFail.png", DrawTrialFail});
  jobs.push_back({"Image/Event/Portrait.png", DrawPortrait});
}

}  // namespace art
