// Furnace pictures "Stove1".."Stove4" (512 x 512): bronze ding cauldrons over fire, larger and more ornate
// with each grade: a plain tripod, then a banded one, a square ding with a taotie mask, and a lidded
// gold-inlaid ding over immortal fire.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

// Paints a furnace for grades 1 to 4 from one routine, in which the grade sets the scale, the
// shape, the colours and the ornaments. DrawStove measures everything upwards from a fixed ground
// line and layers the parts from back to front: ground light, back legs, fire, front legs, body,
// ornament, rim, mouth or lid, and rising wisps. The helpers draw on the context they are given,
// and BronzeFill consumes the path its caller has just built. Fire, patina and wisps are first
// drawn on separate surfaces of this same size, so they can be glowed or blurred alone and then
// painted back at the origin without any shift.
constexpr int S = 512;
constexpr double CX = S / 2.0;

const Color BronzeDark = Hex(0x3E2C17), Bronze = Hex(0x8A6332), BronzeLight = Hex(0xD6AA62);

// Fills the current path with a left-to-right metal sheen and outlines it, leaving the path empty.
// x0 and x1 should span the part being drawn, since they place the highlight at 28 percent of the
// way across; lift changes that highlight only.
void BronzeFill(cairo_t* cr, double x0, double x1, double lift = 0) {
  FillLinear(cr, x0, 0, x1, 0,
             {{0, BronzeDark}, {0.28, Lighten(BronzeLight, lift)}, {0.55, Bronze}, {1, Darken(BronzeDark, 0.3)}}, true);
  SetColor(cr, Hex(0x1A120A));
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Flames(cairo_t* cr, int grade, double groundY, double topY, double halfW) {
  // Grades 1-3 burn in earthly fire; the highest furnace in pale violet-blue immortal fire.
  Color outer = grade >= 4 ? Hex(0x6B4BFF) : Hex(0xD8321E);
  Color mid = grade >= 4 ? Hex(0x49C8FF) : Hex(0xFF8A1E);
  Color core = grade >= 4 ? Hex(0xE8FBFF) : Hex(0xFFE98A);
  Surface fire = NewSurface(S, S);
  {
    Context f = NewContext(fire.get());
    // The seed comes from the grade alone, so a repeated run gives a furnace the same flames.
    Rng rng(static_cast<uint64_t>(grade) * 131);
    const int tongues = 5 + grade;
    for (int layer = 0; layer < 3; ++layer) {
      Color col = layer == 0 ? outer : layer == 1 ? mid : core;
      // The layers are drawn outer, middle, core at 1, 0.72 and 0.44 of full size, so the hotter
      // colours sit inside the cooler ones.
      double shrink = 1.0 - layer * 0.28;
      for (int i = 0; i < tongues; ++i) {
        // Maps i to -1..1 across the fire: with 6 tongues, i = 0 gives -1 and i = 5 gives 1. The
        // divisor is zero for a single tongue, so the count must stay above one.
        double x = CX + (i - (tongues - 1) / 2.0) / ((tongues - 1) / 2.0) * halfW * 0.85 * shrink;
        double w = halfW / tongues * 2.1 * shrink;
        // The last factor lowers the tongues towards the sides: in the outer layer the end ones
        // sit at 0.85 of halfW and keep 1 - 0.3 * 0.85 = 0.745 of their height.
        double h = (groundY - topY) * (0.6 + 0.45 * rng.Next()) * shrink * (1 - 0.3 * std::abs(x - CX) / halfW);
        double lean = rng.Range(-0.3, 0.3) * w;
        cairo_move_to(f.get(), x - w / 2, groundY);
        cairo_curve_to(f.get(), x - w * 0.7, groundY - h * 0.45, x + lean - w * 0.1, groundY - h * 0.7, x + lean, groundY - h);
        cairo_curve_to(f.get(), x + lean + w * 0.2, groundY - h * 0.65, x + w * 0.75, groundY - h * 0.4, x + w / 2, groundY);
        cairo_close_path(f.get());
        SetColor(f.get(), WithAlpha(col, 0.95));
        cairo_fill(f.get());
      }
    }
  }
  // The halo goes beneath, in the middle colour, and the sharp flames are painted over it.
  PaintGlow(cr, fire.get(), 22, mid, 1.4);
  cairo_set_source_surface(cr, fire.get(), 0, 0);
  cairo_paint(cr);
}

// Meander (leiwen) band: square spirals in a strip, the classic bronze ornament.
void Meander(cairo_t* cr, double x0, double x1, double y, double h, Color line) {
  const double step = h * 1.1;
  // Stops before a spiral that would cross x1, leaving any remainder blank on the right. With h =
  // 20 the step is 22, so a strip from 0 to 100 gets spirals at 2, 24, 46 and 68. h must be above
  // zero, or x would never advance.
  for (double x = x0 + 2; x + step <= x1; x += step) {
    double s = h * 0.86;
    cairo_move_to(cr, x, y + s);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + s, y);
    cairo_line_to(cr, x + s, y + s * 0.75);
    cairo_line_to(cr, x + s * 0.25, y + s * 0.75);
    cairo_line_to(cr, x + s * 0.25, y + s * 0.28);
    cairo_line_to(cr, x + s * 0.6, y + s * 0.28);
    cairo_line_to(cr, x + s * 0.6, y + s * 0.5);
  }
  SetColor(cr, line);
  cairo_set_line_width(cr, 2.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
}

// Draws a mask centred on (cx, cy), with s setting its size. Eyes, brows and horns are made once
// per side by flipping the sign of the x offsets; the nose ridge and mouth lie on the axis and are
// drawn once.
void Taotie(cairo_t* cr, double cx, double cy, double s, Color line) {
  cairo_save(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, line);
  for (int side = -1; side <= 1; side += 2) {
    // Eye, brow and the horn curling outwards.
    cairo_new_path(cr);
    cairo_arc(cr, cx + side * s * 0.32, cy, s * 0.12, 0, 2 * M_PI);
    // The fill also clears the eye from the path, so the stroke below draws only the brow and
    // horn.
    cairo_fill(cr);
    cairo_move_to(cr, cx + side * s * 0.12, cy - s * 0.2);
    cairo_curve_to(cr, cx + side * s * 0.4, cy - s * 0.42, cx + side * s * 0.75, cy - s * 0.3, cx + side * s * 0.78, cy);
    cairo_curve_to(cr, cx + side * s * 0.8, cy + s * 0.22, cx + side * s * 0.6, cy + s * 0.26, cx + side * s * 0.55, cy + s * 0.1);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, cx, cy - s * 0.4);
  cairo_line_to(cr, cx, cy + s * 0.38);
  cairo_move_to(cr, cx - s * 0.16, cy + s * 0.3);
  cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.4, cx + s * 0.05, cy + s * 0.4, cx + s * 0.16, cy + s * 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Verdigris clouds, soft-edged, as on bronze that has seen a few centuries.
void Patina(cairo_t* cr, uint64_t seed, double x0, double y0, double w, double h) {
  Surface spots = NewSurface(S, S);
  {
    Context p = NewContext(spots.get());
    Rng rng(seed);
    for (int i = 0; i < 28; ++i) {
      // Only the centres are kept in the given box. Radius and blur carry the colour beyond it, so
      // the caller has to clip to the body first.
      cairo_arc(p.get(), x0 + rng.Next() * w, y0 + rng.Next() * h, rng.Range(5, 16), 0, 2 * M_PI);
      SetColor(p.get(), WithAlpha(Hex(0x4E9C85), rng.Range(0.12, 0.3)));
      cairo_fill(p.get());
    }
  }
  Blur(spots.get(), 8);
  cairo_set_source_surface(cr, spots.get(), 0, 0);
  cairo_paint(cr);
}

void Ears(cairo_t* cr, double rimY, double halfW, double sc) {
  for (int side = -1; side <= 1; side += 2) {
    double x = CX + side * halfW * 0.62;
    double w = 36 * sc, h = 58 * sc;
    cairo_new_path(cr);
    RoundedRect(cr, x - w / 2, rimY - h, w, h + 6, 8 * sc);
    cairo_new_sub_path(cr);
    // The opening leaves walls 9 * sc thick at the sides and ends 2 * sc above rimY, while the
    // outer shape runs 6 below it to root the handle in the rim.
    RoundedRect(cr, x - w / 2 + 9 * sc, rimY - h + 10 * sc, w - 18 * sc, h - 12 * sc, 4 * sc);
    // Even-odd turns the inner rectangle into a hole; the rule is reset after the fill because it
    // would otherwise stay on the shared context.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    BronzeFill(cr, x - w / 2, x + w / 2, 0.1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
}

void DrawStove(int grade, const std::string& path) {
  // Since the ground line is fixed, a larger scale makes the furnace grow upwards. Grade 1 has sc
  // = 0.74, halfW = 111 and its rim near y = 266; grade 4 has sc = 0.995, halfW = 149.25 and its
  // rim near y = 195.
  const double sc = 0.74 + 0.085 * (grade - 1);
  const double halfW = 150 * sc, groundY = 470, bodyH = 190 * sc;
  const double legH = 86 * sc;
  const double bodyBottom = groundY - legH, rimY = bodyBottom - bodyH;
  const bool square = grade >= 3;
  const Color line = grade >= 3 ? Hex(0xF2CF7A) : Hex(0x2A1C0E);

  Surface out = NewSurface(S, S);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();

  // Warm light on the ground under the fire.
  cairo_save(cr);
  cairo_translate(cr, CX, groundY);
  // Stretches a unit circle, and the gradient with it, into a flat ellipse, so the light fades to
  // nothing exactly at its edge.
  cairo_scale(cr, halfW * 1.4, 26);
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  AddStop(glow, 0, WithAlpha(grade >= 4 ? Hex(0x7FA8FF) : Hex(0xFF9A3C), 0.65));
  AddStop(glow, 1, WithAlpha(Hex(0xFF9A3C), 0));
  cairo_set_source(cr, glow);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_restore(cr);

  // Back legs first, then the fire, then the front legs and body.
  auto leg = [&](double x, double w, bool back) {
    cairo_new_path(cr);
    // The leg begins 10 above the body's underside, so the body drawn later covers the joint.
    cairo_move_to(cr, x - w / 2, bodyBottom - 10);
    cairo_line_to(cr, x + w / 2, bodyBottom - 10);
    cairo_curve_to(cr, x + w * 0.35, groundY - legH * 0.4, x + w * 0.6, groundY - 14, x + w * 0.75, groundY);
    cairo_line_to(cr, x - w * 0.75, groundY);
    cairo_curve_to(cr, x - w * 0.6, groundY - 14, x - w * 0.35, groundY - legH * 0.4, x - w / 2, bodyBottom - 10);
    cairo_close_path(cr);
    BronzeFill(cr, x - w, x + w, back ? -0.4 : 0);
    if (back) {
      cairo_new_path(cr);
      cairo_rectangle(cr, x - w, bodyBottom - 10, 2 * w, legH + 10);
      SetColor(cr, WithAlpha(pal::Ink, 0.35));
      cairo_fill(cr);
    }
  };
  const double legW = (square ? 30 : 34) * sc;
  // With the two front legs below, the square body stands on four legs and the round one on three.
  if (square) {
    leg(CX - halfW * 0.5, legW * 0.85, true);
    leg(CX + halfW * 0.5, legW * 0.85, true);
  } else {
    leg(CX, legW * 0.9, true);
  }
  // Called between the back and front legs to put the fire inside the stand. Its height is
  // measured to 70 above the body's underside, so tall tips vanish behind the body.
  Flames(cr, grade, groundY - 4, bodyBottom - 70, halfW * 0.95);
  leg(CX - halfW * 0.72, legW, false);
  leg(CX + halfW * 0.72, legW, false);

  // The body.
  auto bodyPath = [&] {
    cairo_new_path(cr);
    if (square) {
      cairo_move_to(cr, CX - halfW, rimY + 8);
      cairo_line_to(cr, CX + halfW, rimY + 8);
      cairo_line_to(cr, CX + halfW * 0.9, bodyBottom);
      cairo_line_to(cr, CX - halfW * 0.9, bodyBottom);
    } else {
      cairo_move_to(cr, CX - halfW, rimY + 8);
      cairo_line_to(cr, CX + halfW, rimY + 8);
      cairo_curve_to(cr, CX + halfW * 1.02, rimY + bodyH * 0.7, CX + halfW * 0.7, bodyBottom + 6, CX, bodyBottom + 8);
      cairo_curve_to(cr, CX - halfW * 0.7, bodyBottom + 6, CX - halfW * 1.02, rimY + bodyH * 0.7, CX - halfW, rimY + 8);
    }
    cairo_close_path(cr);
  };
  bodyPath();
  BronzeFill(cr, CX - halfW, CX + halfW);
  cairo_save(cr);
  // The path is built a second time because BronzeFill used it up. The clip keeps the patina on
  // the bronze, and the restore removes it before the ornament.
  bodyPath();
  cairo_clip(cr);
  Patina(cr, static_cast<uint64_t>(grade) * 977, CX - halfW, rimY + 10, 2 * halfW, bodyH);
  cairo_restore(cr);

  // Ornament: a band under the rim from grade 2, the mask from grade 3, gold inlay at grade 4.
  if (grade >= 2) {
    const double bandY = rimY + 22 * sc, bandH = 26 * sc;
    cairo_new_path(cr);
    cairo_rectangle(cr, CX - halfW * 0.92, bandY, halfW * 1.84, bandH);
    SetColor(cr, WithAlpha(BronzeDark, 0.7));
    cairo_fill(cr);
    // Inset by 3 at top and bottom, so that the dark strip frames the pattern. Grade 2 uses a
    // duller bronze tone, higher grades the gold line colour.
    Meander(cr, CX - halfW * 0.9, CX + halfW * 0.9, bandY + 3, bandH - 6, grade >= 3 ? line : Hex(0xC79A55));
  }
  if (grade >= 3) Taotie(cr, CX, rimY + bodyH * 0.6, 92 * sc, line);
  if (square) {  // flanges on the corners and the middle
    for (double fx : {-halfW * 0.95, halfW * 0.95}) {
      cairo_new_path(cr);
      cairo_rectangle(cr, CX + fx - 7, rimY + 14, 14, bodyH - 20);
      BronzeFill(cr, CX + fx - 7, CX + fx + 7, 0.2);
    }
  }
  if (grade >= 4) {  // inset gems
    for (int i = -1; i <= 1; i += 2) {
      cairo_new_path(cr);
      cairo_arc(cr, CX + i * halfW * 0.6, rimY + bodyH * 0.62, 12, 0, 2 * M_PI);
      SetColor(cr, Hex(0x39C2A0));
      cairo_fill_preserve(cr);
      SetColor(cr, Hex(0xF2CF7A));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  }

  // Rim and mouth; the mouth glows with the elixir, brighter in the higher furnaces.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, CX, rimY + 6);
  cairo_scale(cr, halfW * 1.08, 22 * sc);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring before the stroke matters: the path keeps its elliptical shape, as cairo_save does
  // not cover paths, but the pen returns to an even width. Under the scale it would be stretched
  // far more sideways than upwards.
  cairo_restore(cr);
  BronzeFill(cr, CX - halfW, CX + halfW, 0.25);
  // Grades 1 to 3 show an open mouth, dull brown at grade 1 and amber at 2 and 3. Grade 4 has a
  // lid instead.
  if (grade < 4) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, CX, rimY + 4);
    cairo_scale(cr, halfW * 0.9, 14 * sc);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillRadial(cr, CX, rimY + 4, 0, CX, rimY + 4, halfW * 0.9,
               {{0, grade >= 2 ? Hex(0xFFD27A) : Hex(0x4A2A14)}, {1, Hex(0x1A0E06)}});
    Ears(cr, rimY + 2, halfW, sc);
  } else {
    // The ears come before the lid here, so the dome overlaps them.
    Ears(cr, rimY + 2, halfW, sc);
    // A domed lid with a gem finial.
    cairo_new_path(cr);
    cairo_move_to(cr, CX - halfW * 0.85, rimY);
    // Both control points are 70 * sc up, but such a curve peaks at three quarters of that, 52.5 *
    // sc above the rim.
    cairo_curve_to(cr, CX - halfW * 0.8, rimY - 70 * sc, CX + halfW * 0.8, rimY - 70 * sc, CX + halfW * 0.85, rimY);
    cairo_close_path(cr);
    BronzeFill(cr, CX - halfW, CX + halfW, 0.15);
    Meander(cr, CX - halfW * 0.45, CX + halfW * 0.45, rimY - 30 * sc, 16 * sc, line);
    cairo_new_path(cr);
    // The gem's lower edge is at 66 - 16 = 50 * sc, a little below the dome's peak, so it sits in
    // the lid without a gap.
    cairo_arc(cr, CX, rimY - 66 * sc, 16 * sc, 0, 2 * M_PI);
    SetColor(cr, Hex(0x39C2A0));
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }

  // Rising qi above the higher furnaces.
  if (grade >= 2) {
    Surface wisp = NewSurface(S, S);
    {
      Context w = NewContext(wisp.get());
      Rng rng(static_cast<uint64_t>(grade) * 71);
      for (int i = 0; i < grade + 1; ++i) {
        // Wisps start just above the open mouth, or at the height of the gem on the lidded
        // furnace. There the start is near y = 126 and the rise about 109, so the tips end near y
        // = 16, still inside the picture.
        double x = CX + rng.Range(-halfW * 0.5, halfW * 0.5), y = rimY - (grade >= 4 ? 70 * sc : 6);
        cairo_move_to(w.get(), x, y);
        cairo_curve_to(w.get(), x - 30, y - 40, x + 30, y - 70, x + rng.Range(-20, 20), y - 110 * sc);
        SetColor(w.get(), WithAlpha(grade >= 4 ? Hex(0xBFE9FF) : Hex(0xFFE2A8), 0.7));
        cairo_set_line_width(w.get(), 5);
        cairo_set_line_cap(w.get(), CAIRO_LINE_CAP_ROUND);
        cairo_stroke(w.get());
      }
    }
    // Blurred on its own surface, so only the wisps soften and the furnace stays sharp.
    Blur(wisp.get(), 4);
    cairo_set_source_surface(cr, wisp.get(), 0, 0);
    cairo_paint(cr);
  }
  SavePng(out.get(), path);
}

}  // namespace

// Adds one job per grade. The lambda copies grade, because it runs after the loop variable is
// gone.
void AddForgeJobs(std::vector<Job>& jobs) {
  for (int grade = 1; grade <= 4; ++grade)
    jobs.push_back({"Image/Forge/Stove" + std::to_string(grade) + ".png",
                    [grade](const std::string& p) { DrawStove(grade, p); }});
}

}  // namespace art
