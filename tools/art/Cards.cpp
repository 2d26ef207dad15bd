// Card faces and emblems: "Event" (a scroll), "Shop" (a merchant's pouch with a coin), the face-down
// card back, the game's title and the cultivation disc.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

// Paints five pictures, one function apiece, and lists them as jobs. A painter makes its own
// surface and cairo context, lays shapes from back to front and ends by saving to the path it was
// given. The context carries state between steps: a plain fill or stroke uses up the current path,
// while a preserving one keeps it for the outline that follows. Colour and line width stay set
// until changed, so moving a step can alter later ones. The card back and the title draw their
// main glyphs on a second surface, so that a glow can go underneath.
void DrawScroll(const std::string& path) {
  const int S = 320;
  Surface out = NewSurface(S, S);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  // Paper sheet between two rollers, slightly unrolled.
  const double x0 = 58, x1 = 262, y0 = 44, y1 = 276;
  RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, 4);
  FillLinear(cr, x0, 0, x1, 0, {{0, pal::Paper2}, {0.5, pal::Paper}, {1, pal::Paper2}}, true);
  SetColor(cr, Hex(0x7A6A4A));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Silk mounting bands at the head and foot.
  for (double y : {y0, y1 - 26}) {
    cairo_rectangle(cr, x0, y, x1 - x0, 26);
    SetColor(cr, pal::Indigo);
    cairo_fill(cr);
    cairo_move_to(cr, x0, y + 13);
    cairo_line_to(cr, x1, y + 13);
    SetColor(cr, WithAlpha(pal::Gold, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Columns of writing, read right to left, with a title.
  DrawText(cr, "奇", FontKind::SerifBold, 64, 208, 118, pal::Ink);
  DrawText(cr, "遇", FontKind::SerifBold, 64, 208, 186, pal::Ink);
  const char* verse[3] = {"山高水长", "云深不知", "天道有缘"};
  for (int col = 0; col < 3; ++col) {
    // Splits by character, not by byte, since a Chinese character takes several bytes in UTF-8.
    // Columns step left by 36 (x = 156, 120, 84) and characters step down by 32 (y = 92, 124, 156,
    // 188), which leaves the seal below the last column free.
    auto chars = Utf8Chars(verse[col]);
    for (size_t i = 0; i < chars.size(); ++i)
      DrawText(cr, chars[i], FontKind::SerifRegular, 26, 156 - col * 36, 92 + i * 32, WithAlpha(pal::Ink, 0.62));
  }
  RoundedRect(cr, 76, 206, 34, 34, 4);
  SetColor(cr, pal::Cinnabar);
  cairo_fill(cr);
  DrawText(cr, "缘", FontKind::SerifBold, 24, 93, 223, pal::Paper);
  // Rollers with gold caps.
  for (double y : {y0 - 6, y1 - 10}) {
    // Drawn after the sheet and bands so the rods hide the paper's ends: they cover y 38 to 54 and
    // 266 to 282, while the paper stops at 44 and 276.
    RoundedRect(cr, x0 - 20, y, x1 - x0 + 40, 16, 8);
    FillLinear(cr, 0, y, 0, y + 16, {{0, Hex(0x9A5A2E)}, {1, Hex(0x4A2612)}}, true);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The rod runs from x = 38 to 282 and the caps cover 28 to 40 and 280 to 292, so they overlap
    // it by 2 and leave no gap.
    for (double x : {x0 - 30, x1 + 18}) {
      RoundedRect(cr, x, y - 2, 12, 20, 4);
      SetColor(cr, pal::Gold);
      cairo_fill_preserve(cr);
      SetColor(cr, pal::Ink);
      cairo_stroke(cr);
    }
  }
  SavePng(out.get(), path);
}

// Draws a round coin with a square hole, all sizes being fractions of r. The current path must be
// empty on entry, because cairo_arc would otherwise draw a line from the last point to the rim.
void Coin(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_rectangle(cr, x - r * 0.26, y - r * 0.26, r * 0.52, r * 0.52);
  // Circle and square run in the same direction, so the winding rule would fill both. Even-odd
  // leaves the square open and whatever lies beneath shows through.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillRadial(cr, x - r * 0.4, y - r * 0.4, r * 0.1, x, y, r * 1.1,
             {{0, Hex(0xFFF0B0)}, {0.5, pal::Gold}, {1, Hex(0x8A6320)}}, true);
  SetColor(cr, Hex(0x4A3310));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The fill rule belongs to the caller's context, so it is put back to cairo's default before
  // returning.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_arc(cr, x, y, r * 0.82, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(Hex(0x6A4A14), 0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const char* glyphs[4] = {"通", "宝", "灵", "元"};
  // Top, bottom, right, left, in units of r. At 0.55 the characters sit about midway between the
  // hole's edge at 0.26 and the inner ring at 0.82.
  const double off[4][2] = {{0, -0.55}, {0, 0.55}, {0.55, 0}, {-0.55, 0}};
  for (int i = 0; i < 4; ++i)
    DrawText(cr, glyphs[i], FontKind::SerifBold, r * 0.36, x + off[i][0] * r, y + off[i][1] * r, Hex(0x5A3D10));
}

void DrawPouch(const std::string& path) {
  const int S = 340;
  Surface out = NewSurface(S, S);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  // The pouch: a round cloth bag gathered at the neck.
  cairo_move_to(cr, 130, 110);
  cairo_curve_to(cr, 40, 150, 40, 300, 170, 304);
  cairo_curve_to(cr, 300, 300, 300, 150, 210, 110);
  cairo_close_path(cr);
  FillRadial(cr, 140, 180, 20, 170, 220, 170, {{0, Hex(0xB0413A)}, {1, Hex(0x5A1A16)}}, true);
  SetColor(cr, pal::Ink);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Cloud pattern embroidered in gold.
  for (int i = 0; i < 3; ++i) {
    double x = 120 + i * 50, y = 230 + (i % 2) * 24;
    cairo_arc(cr, x, y, 12, M_PI, 2 * M_PI);
    // Starts at x + 12, just where the larger arc ends, so the two bumps form one unbroken cloud
    // line.
    cairo_arc(cr, x + 20, y, 8, M_PI, 2 * M_PI);
  }
  SetColor(cr, WithAlpha(pal::Gold, 0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The ruffled top above the cord.
  cairo_move_to(cr, 130, 112);
  // The ruffle's base at y = 112 overlaps the bag's top edge at 110. The cord, drawn next over y
  // 104 to 120, hides the seam.
  cairo_curve_to(cr, 100, 60, 130, 50, 150, 80);
  cairo_curve_to(cr, 160, 40, 190, 40, 195, 80);
  cairo_curve_to(cr, 215, 50, 245, 62, 210, 112);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x8E2E28));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Ink);
  cairo_stroke(cr);
  // The cord, tied.
  RoundedRect(cr, 120, 104, 100, 16, 8);
  SetColor(cr, pal::Gold);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x4A3310));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The loose end starts inside the knotted band, which reaches x = 220, so it seems to come out
  // of the knot.
  cairo_move_to(cr, 210, 114);
  cairo_curve_to(cr, 240, 130, 236, 160, 250, 176);
  SetColor(cr, pal::Gold);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  Coin(cr, 238, 250, 62);
  SavePng(out.get(), path);
}

// The back of a face-down card: indigo silk with a gold border, cloud corners and a sword seal.
void DrawCardBack(const std::string& path) {
  const int W = 300, H = 400;
  Surface out = NewSurface(W, H);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  RoundedRect(cr, 2, 2, W - 4, H - 4, 22);
  FillRadial(cr, W / 2.0, H / 2.0, 20, W / 2.0, H / 2.0, 260,
             {{0, Lighten(pal::Indigo, 0.12)}, {1, Darken(pal::Indigo, 0.45)}});
  // A lattice of thin lines, like brocade.
  cairo_save(cr);
  RoundedRect(cr, 22, 22, W - 44, H - 44, 12);
  cairo_clip(cr);
  // The diagonals run at 45 degrees, shifting by H = 400 across the card's height. Those leaning
  // right must therefore start as far left as -400 to reach the bottom left corner; i = -20 starts
  // at -480, and the last, i = 29, at 696, well past the right edge.
  for (int i = -20; i < 30; ++i) {
    cairo_move_to(cr, i * 24, 0);
    cairo_line_to(cr, i * 24 + H, H);
    cairo_move_to(cr, i * 24 + H, 0);
    cairo_line_to(cr, i * 24, H);
  }
  SetColor(cr, WithAlpha(pal::Gold, 0.12));
  cairo_set_line_width(cr, 1.5);
  // One stroke for the whole lattice, so crossings are no stronger than the lines. Stroking line
  // by line would add up the faint alpha where they meet.
  cairo_stroke(cr);
  cairo_restore(cr);
  for (double inset : {10.0, 22.0}) {
    // The radius shrinks with the inset to keep the corners nested: inset 10 gives radius 17,
    // inset 22 gives 11.
    RoundedRect(cr, inset, inset, W - 2 * inset, H - 2 * inset, 22 - inset / 2);
    SetColor(cr, pal::Gold);
    cairo_set_line_width(cr, inset < 15 ? 4 : 1.5);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 4; ++i) {  // cloud scrolls in the corners
    // The low bit of i picks left or right and the next one top or bottom: i = 1 is (256, 44), i =
    // 2 is (44, 356).
    double x = i % 2 ? W - 44 : 44, y = i / 2 ? H - 44 : 44;
    cairo_arc(cr, x, y, 12, 0, 2 * M_PI);
    // Without a new sub-path cairo would join the two circles with a short line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
    SetColor(cr, pal::Gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  Surface seal = NewSurface(W, H);
  {
    // The context lives only in this block, so drawing on the seal is over before the surface is
    // used as a source below.
    Context s = NewContext(seal.get());
    cairo_arc(s.get(), W / 2.0, H / 2.0, 76, 0, 2 * M_PI);
    SetColor(s.get(), pal::Gold);
    cairo_set_line_width(s.get(), 5);
    cairo_stroke(s.get());
    cairo_arc(s.get(), W / 2.0, H / 2.0, 64, 0, 2 * M_PI);
    cairo_set_line_width(s.get(), 1.5);
    cairo_stroke(s.get());
    DrawText(s.get(), "剑", FontKind::SerifBold, 96, W / 2.0, H / 2.0, Hex(0xF6DFA0));
  }
  // The glow is made from the seal's shape and goes down first; the sharp seal is then painted
  // over it.
  PaintGlow(cr, seal.get(), 10, pal::Gold, 0.9);
  cairo_set_source_surface(cr, seal.get(), 0, 0);
  cairo_paint(cr);
  SavePng(out.get(), path);
}

// The game's title in brush-weight serif, ink with a gold edge, and a cinnabar seal.
void DrawTitle(const std::string& path) {
  const int W = 900, H = 420;
  Surface out = NewSurface(W, H);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  Surface text = NewSurface(W, H);
  {
    Context t = NewContext(text.get());
    DrawText(t.get(), "剑", FontKind::SerifBold, 300, 250, 210, pal::Ink, 14, pal::Gold);
    DrawText(t.get(), "修", FontKind::SerifBold, 300, 590, 210, pal::Ink, 14, pal::Gold);
  }
  PaintGlow(cr, text.get(), 16, Hex(0xFFF3D0), 1.2);
  cairo_set_source_surface(cr, text.get(), 0, 0);
  cairo_paint(cr);
  // Drawn straight onto the picture after the glow, so the seal gets no halo of its own.
  RoundedRect(cr, 770, 250, 90, 120, 8);
  SetColor(cr, pal::Cinnabar);
  cairo_fill(cr);
  DrawText(cr, "问", FontKind::SerifBold, 44, 815, 285, pal::Paper);
  DrawText(cr, "道", FontKind::SerifBold, 44, 815, 337, pal::Paper);
  SavePng(out.get(), path);
}

// The disc that turns once per cultivation: a taiji inside the eight trigrams.
void DrawTaiji(const std::string& path) {
  const int S = 256;
  const double C = S / 2.0, R = 70;
  Surface out = NewSurface(S, S);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  cairo_arc(cr, C, C, 124, 0, 2 * M_PI);
  SetColor(cr, WithAlpha(pal::Ink, 0.85));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Gold);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The trigrams: three lines each, broken where a yin line is.
  const int trigrams[8] = {7, 6, 5, 4, 3, 2, 1, 0};
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_translate(cr, C, C);
    cairo_rotate(cr, i * M_PI / 4);
    for (int l = 0; l < 3; ++l) {
      // Bars are stacked outwards from the inner disc at distances 84, 94 and 104, and lengthen
      // with l (half lengths 16, 20, 24) to follow the widening ring.
      double y = -(R + 14 + l * 10), half = 16 + l * 4;
      // Bit l set means a whole line, bit 0 being the innermost. For 6 (binary 110) the inner line
      // is broken and the two outer ones are whole.
      bool yang = trigrams[i] & (1 << l);
      if (yang) {
        cairo_move_to(cr, -half, y);
        cairo_line_to(cr, half, y);
      } else {
        cairo_move_to(cr, -half, y);
        cairo_line_to(cr, -4, y);
        cairo_move_to(cr, 4, y);
        cairo_line_to(cr, half, y);
      }
    }
    SetColor(cr, pal::Gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Yin and yang.
  cairo_arc(cr, C, C, R, 0, 2 * M_PI);
  SetColor(cr, pal::Paper);
  cairo_fill(cr);
  // The ink half is one closed outline: down the right side of the disc, back to the centre around
  // the right of the lower small circle, then up to the start around the left of the upper one.
  // The lower arc must run in the negative direction, or the curve would bulge the wrong way.
  cairo_arc(cr, C, C, R, -M_PI / 2, M_PI / 2);
  cairo_arc_negative(cr, C, C + R / 2, R / 2, M_PI / 2, -M_PI / 2);
  cairo_arc(cr, C, C - R / 2, R / 2, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
  SetColor(cr, pal::Ink);
  cairo_fill(cr);
  // The upper small circle lies in ink and so gets a paper dot; the lower lies in paper and gets
  // an ink one. Both have radius 70 / 7 = 10.
  cairo_arc(cr, C, C - R / 2, R / 7, 0, 2 * M_PI);
  SetColor(cr, pal::Paper);
  cairo_fill(cr);
  cairo_arc(cr, C, C + R / 2, R / 7, 0, 2 * M_PI);
  SetColor(cr, pal::Ink);
  cairo_fill(cr);
  cairo_arc(cr, C, C, R, 0, 2 * M_PI);
  SetColor(cr, pal::Gold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  SavePng(out.get(), path);
}

}  // namespace

// Only stores the functions beside their output paths; no picture is drawn here.
void AddCardJobs(std::vector<Job>& jobs) {
  jobs.push_back({"Image/Common/Event.png", DrawScroll});
  jobs.push_back({"Image/Common/Shop.png", DrawPouch});
  jobs.push_back({"Image/Common/CardBack.png", DrawCardBack});
  jobs.push_back({"Image/Common/Title.png", DrawTitle});
  jobs.push_back({"Image/Common/Taiji.png", DrawTaiji});
}

}  // namespace art
