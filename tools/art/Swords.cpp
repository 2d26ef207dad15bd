// Sword pictures (160 x 480, tip up): blade, guard and hilt whose outline, length and ornament follow the
// sword's kind (its picture name seeds the choice) and grade; element swords take their element's colour.
#include <cmath>
#include <map>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

constexpr int W = 160, H = 480;
constexpr double CX = W / 2.0;

enum Blade { Jian, Broad, Dao, Serpent, Needle, Leaf, BladeKinds };
enum Guard { Bar, Crescent, Ruyi, Winged, Beast, Lotus, GuardKinds };
enum Pommel { Ring, Knob, Bud, Cap, PommelKinds };

struct Look {
  int Quality, Element;
  Blade BladeKind;
  Guard GuardKind;
  Pommel PommelKind;
  double BladeLen, HalfWidth, GuardHalf, GripLen, GripHalf;
  bool Tassel;
  Color Steel, SteelDark, Fitting, FittingLight, Wrap, Gem, Glow;
  std::string Engraving;  // characters engraved on the blade of the higher grades
};

Color RockColor(int itemId) { return itemId >= 11 && itemId <= 15 ? ElementColor(itemId - 10) : Hex(0x8E5BD0); }

Look MakeLook(const SwordRow& row, int inherited) {
  Rng rng(Hash(row.Img));
  Look k{};
  k.Quality = std::clamp(row.Quality, 1, 5);
  k.Element = SwordElement(row);
  // Neighbouring ids get different kinds: the id moves the blade, the hash the rest.
  k.BladeKind = static_cast<Blade>((row.Id + rng.Int(BladeKinds)) % BladeKinds);
  k.GuardKind = static_cast<Guard>(rng.Int(GuardKinds));
  k.PommelKind = static_cast<Pommel>(rng.Int(PommelKinds));
  const double q = k.Quality;
  k.BladeLen = 268 + 14 * q + rng.Range(-14, 14);
  const double widths[BladeKinds] = {17, 25, 21, 16, 11, 15};
  k.HalfWidth = widths[k.BladeKind] * (0.92 + 0.05 * q) * rng.Range(0.92, 1.08);
  k.GuardHalf = 34 + 5 * q + rng.Range(-3, 5);
  k.GripLen = 64 + rng.Range(0, 16);
  k.GripHalf = 8.5 + rng.Range(0, 2.5);
  k.Tassel = k.Quality >= 3 || rng.Next() < 0.45;

  Color steel = Hex(0xC9D2DC);
  if (k.Element == 1) steel = Hex(0xEEF2F6);
  else if (k.Element) steel = Mix(steel, ElementColor(k.Element), 0.82);
  else if (inherited) steel = Mix(steel, ElementColor(inherited), 0.42);  // an element sword reforged
  // A sword forged from mixed rocks keeps a hint of both in its steel.
  if (!k.Element && !inherited) {
    Color sum{0, 0, 0, 1};
    int rocks = 0;
    for (int m : row.Merge)
      if (m >= 11 && m <= 15) {
        Color e = ElementColor(m - 10);
        sum = {sum.R + e.R, sum.G + e.G, sum.B + e.B, 1};
        ++rocks;
      }
    if (rocks) steel = Mix(steel, {sum.R / rocks, sum.G / rocks, sum.B / rocks, 1}, 0.3);
  }
  k.Steel = steel;
  k.SteelDark = Darken(Mix(steel, Hex(0x4A5561), 0.45), 0.15);
  const Color fittings[5][2] = {{Hex(0x4E4A45), Hex(0x8F887C)},   // iron
                                {Hex(0x7A4A22), Hex(0xC8934E)},   // bronze
                                {Hex(0x9C6F22), Hex(0xF2D27C)},   // gold
                                {Hex(0x9C6F22), Hex(0xFFE39A)},   // bright gold
                                {Hex(0xA87C1E), Hex(0xFFF0B8)}};  // pale gold
  k.Fitting = fittings[k.Quality - 1][0];
  k.FittingLight = fittings[k.Quality - 1][1];
  const Color wraps[4] = {Hex(0x3B2A20), Hex(0x1E1E26), Hex(0x6E1E1A), Hex(0x23304D)};
  k.Wrap = wraps[rng.Int(4)];
  // The gem shows the element, or the first rock of a rock-forged recipe.
  k.Gem = k.Element ? ElementColor(k.Element) : Hex(0xB7312C);
  if (!k.Element)
    for (int m : row.Merge)
      if (m >= 11 && m <= 16) { k.Gem = RockColor(m); break; }
  k.Glow = QualityColor(k.Quality);
  auto chars = Utf8Chars(row.Name);
  for (size_t i = 0; i < chars.size() && i < 2; ++i) k.Engraving += chars[i];
  return k;
}

// Blade outline: half widths left and right of a (possibly curved) spine at t in [0, 1], base to tip.
struct BladeShape {
  std::vector<std::pair<double, double>> Left, Right, Spine;
};

BladeShape MakeBlade(const Look& k, double baseY) {
  BladeShape s;
  const int n = 80;
  for (int i = 0; i <= n; ++i) {
    double t = double(i) / n;
    double y = baseY - t * k.BladeLen;
    double w = k.HalfWidth, x = CX, wl, wr;
    switch (k.BladeKind) {
      case Jian: w *= t < 0.86 ? 1.0 - 0.12 * t : (1 - t) / 0.14 * 0.9; wl = wr = w; break;
      case Broad: w *= t < 0.78 ? 1.0 + 0.12 * std::sin(t * M_PI / 0.78) : (1 - t) / 0.22; wl = wr = w; break;
      case Needle: w *= std::pow(1 - t, 0.8); wl = wr = w; break;
      case Leaf: w *= t < 0.72 ? 0.9 + 0.55 * std::sin(t / 0.72 * M_PI / 2) : 1.45 * std::pow((1 - t) / 0.28, 0.9);
        wl = wr = w; break;
      case Serpent: {
        double taper = t < 0.88 ? 1.0 : (1 - t) / 0.12;
        x += 6.5 * std::sin(t * 9.5 * M_PI) * (1 - t * 0.7) * (t > 0.05);
        wl = wr = w * taper;
        break;
      }
      case Dao: default: {
        // A saber: straight back on the left, the edge swelling toward the tip, which sweeps back.
        double bend = 24 * t * t;
        x -= bend;
        wl = w * 0.55 * (t < 0.93 ? 1 : (1 - t) / 0.07);
        wr = w * (t < 0.8 ? 1.0 + 0.35 * t : 1.28 * std::pow((1 - t) / 0.2, 0.7));
        break;
      }
    }
    s.Spine.push_back({x, y});
    s.Left.push_back({x - wl, y});
    s.Right.push_back({x + wr, y});
  }
  return s;
}

void PathBlade(cairo_t* cr, const BladeShape& s) {
  cairo_move_to(cr, s.Left[0].first, s.Left[0].second);
  for (auto& p : s.Left) cairo_line_to(cr, p.first, p.second);
  for (size_t i = s.Right.size(); i-- > 0;) cairo_line_to(cr, s.Right[i].first, s.Right[i].second);
  cairo_close_path(cr);
}

void FillMetal(cairo_t* cr, double x0, double x1, Color dark, Color light) {
  FillLinear(cr, x0, 0, x1, 0,
             {{0, Mix(dark, light, 0.55)}, {0.3, Lighten(light, 0.25)}, {0.55, light}, {1, dark}}, true);
}

void Outline(cairo_t* cr, double width, double alpha = 0.9) {
  SetColor(cr, WithAlpha(pal::Ink, alpha));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void DrawBlade(cairo_t* cr, const Look& k, const BladeShape& s) {
  PathBlade(cr, s);
  FillLinear(cr, CX - k.HalfWidth - 16, 0, CX + k.HalfWidth + 4, 0,
             {{0, Lighten(k.Steel, 0.55)}, {0.45, k.Steel}, {0.5, k.SteelDark}, {1, Darken(k.SteelDark, 0.25)}}, true);
  cairo_save(cr);
  cairo_clip(cr);
  // Bevel: the right face of the ridge in shade, the left catching the light.
  cairo_move_to(cr, s.Spine[0].first, s.Spine[0].second);
  for (auto& p : s.Spine) cairo_line_to(cr, p.first, p.second);
  for (size_t i = s.Right.size(); i-- > 0;) cairo_line_to(cr, s.Right[i].first + 2, s.Right[i].second);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(Darken(k.SteelDark, 0.3), 0.45));
  cairo_fill(cr);
  // A soft sheen running along the blade.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, s.Spine.back().second, 0, s.Spine[0].second);
  AddStop(sheen, 0, WithAlpha(Hex(0xFFFFFF), 0.0));
  AddStop(sheen, 0.35, WithAlpha(Hex(0xFFFFFF), 0.35));
  AddStop(sheen, 0.6, WithAlpha(Hex(0xFFFFFF), 0.0));
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);
  cairo_restore(cr);

  // The ridge line and the fuller of the straight blades.
  cairo_move_to(cr, s.Spine[0].first, s.Spine[0].second);
  for (size_t i = 0; i + 4 < s.Spine.size(); ++i) cairo_line_to(cr, s.Spine[i].first, s.Spine[i].second);
  SetColor(cr, WithAlpha(Lighten(k.Steel, 0.7), 0.8));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  if (k.Quality >= 2 && (k.BladeKind == Jian || k.BladeKind == Broad || k.BladeKind == Leaf)) {
    const size_t end = s.Spine.size() * 45 / 100;
    cairo_move_to(cr, s.Spine[2].first, s.Spine[2].second);
    for (size_t i = 2; i < end; ++i) cairo_line_to(cr, s.Spine[i].first, s.Spine[i].second);
    SetColor(cr, WithAlpha(Darken(k.SteelDark, 0.35), 0.85));
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Edge light on the left, then the ink outline that keeps the picture crisp at small sizes.
  cairo_move_to(cr, s.Left[1].first + 1, s.Left[1].second);
  for (size_t i = 1; i + 1 < s.Left.size(); ++i) cairo_line_to(cr, s.Left[i].first + 1.2, s.Left[i].second);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.75));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  PathBlade(cr, s);
  Outline(cr, 1.8);

  if (k.Quality >= 3 && !k.Engraving.empty()) {
    auto chars = Utf8Chars(k.Engraving);
    const double size = std::min(20.0, k.HalfWidth * 1.2);
    for (size_t i = 0; i < chars.size(); ++i) {
      // Read top to bottom, starting a little above the guard's spurs.
      auto p = s.Spine[std::min(s.Spine.size() - 12, 16 + (chars.size() - 1 - i) * 8)];
      Color c = k.Quality >= 4 ? Lighten(k.Glow, 0.35) : Hex(0xE9C56A);
      DrawText(cr, chars[i], FontKind::SerifBold, size, p.first, p.second, c, 2.0, WithAlpha(pal::Ink, 0.55));
    }
  }
}

void DrawGuard(cairo_t* cr, const Look& k, double y) {
  const double gw = k.GuardHalf, t = 9 + k.Quality * 1.2;
  cairo_new_path(cr);
  switch (k.GuardKind) {
    case Bar:
      RoundedRect(cr, CX - gw, y - t / 2, 2 * gw, t, t / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, CX - gw, y, t * 0.75, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, CX + gw, y, t * 0.75, 0, 2 * M_PI);
      break;
    case Crescent:
      cairo_move_to(cr, CX - gw, y - t * 2.2);
      cairo_curve_to(cr, CX - gw * 0.6, y + t * 0.2, CX + gw * 0.6, y + t * 0.2, CX + gw, y - t * 2.2);
      cairo_curve_to(cr, CX + gw * 0.7, y + t * 1.4, CX - gw * 0.7, y + t * 1.4, CX - gw, y - t * 2.2);
      cairo_close_path(cr);
      break;
    case Ruyi:
      for (int side = -1; side <= 1; side += 2) {
        double ex = CX + side * gw * 0.78;
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex, y, t * 1.05, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex + side * t * 0.9, y - t * 0.9, t * 0.62, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex + side * t * 0.9, y + t * 0.9, t * 0.62, 0, 2 * M_PI);
      }
      RoundedRect(cr, CX - gw * 0.8, y - t * 0.45, gw * 1.6, t * 0.9, t * 0.4);
      break;
    case Winged:
      cairo_move_to(cr, CX, y - t);
      cairo_curve_to(cr, CX + gw * 0.5, y - t * 1.2, CX + gw, y, CX + gw * 1.05, y + t * 2.0);
      cairo_curve_to(cr, CX + gw * 0.6, y + t * 0.9, CX + gw * 0.3, y + t * 1.1, CX, y + t * 0.8);
      cairo_curve_to(cr, CX - gw * 0.3, y + t * 1.1, CX - gw * 0.6, y + t * 0.9, CX - gw * 1.05, y + t * 2.0);
      cairo_curve_to(cr, CX - gw, y, CX - gw * 0.5, y - t * 1.2, CX, y - t);
      cairo_close_path(cr);
      break;
    case Beast:
      cairo_move_to(cr, CX - gw * 0.75, y - t * 1.6);
      cairo_line_to(cr, CX + gw * 0.75, y - t * 1.6);
      cairo_curve_to(cr, CX + gw * 1.1, y - t * 0.8, CX + gw * 0.9, y + t * 0.6, CX + gw * 0.45, y + t * 1.2);
      cairo_line_to(cr, CX - gw * 0.45, y + t * 1.2);
      cairo_curve_to(cr, CX - gw * 0.9, y + t * 0.6, CX - gw * 1.1, y - t * 0.8, CX - gw * 0.75, y - t * 1.6);
      cairo_close_path(cr);
      break;
    case Lotus:
    default:
      for (int i = 0; i < 5; ++i) {
        double a = M_PI + (i + 0.5) * M_PI / 5;
        double px = CX + std::cos(a) * gw * 0.62, py = y + 2 + std::sin(a) * t * 1.7;
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, a + M_PI / 2);
        cairo_scale(cr, t * 0.75, t * 1.45);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
      }
      RoundedRect(cr, CX - gw * 0.7, y - t * 0.2, gw * 1.4, t * 1.1, t * 0.5);
      break;
  }
  FillMetal(cr, CX - gw * 1.1, CX + gw * 1.1, k.Fitting, k.FittingLight);
  Outline(cr, 1.7);

  if (k.Quality >= 2) {  // a set stone in the middle of the guard
    double r = 3.2 + k.Quality * 0.9;
    cairo_arc(cr, CX, y, r, 0, 2 * M_PI);
    FillRadial(cr, CX - r * 0.35, y - r * 0.35, r * 0.1, CX, y, r,
               {{0, Lighten(k.Gem, 0.75)}, {0.5, k.Gem}, {1, Darken(k.Gem, 0.45)}}, true);
    Outline(cr, 1.2);
  }
  if (k.Quality >= 4 && (k.GuardKind == Bar || k.GuardKind == Ruyi || k.GuardKind == Lotus)) {
    // Flame-like spurs rise from the flat guards of the finest swords, outside the blade.
    for (int side = -1; side <= 1; side += 2) {
      const double x0 = CX + side * (k.HalfWidth + 4);
      cairo_move_to(cr, x0, y - t * 0.5);
      cairo_curve_to(cr, x0 + side * gw * 0.15, y - t * 1.8, x0 + side * gw * 0.05, y - t * 2.6,
                     x0 + side * gw * 0.25, y - t * 3.4);
      cairo_curve_to(cr, x0 + side * gw * 0.45, y - t * 2.4, x0 + side * gw * 0.6, y - t * 1.4,
                     x0 + side * gw * 0.5, y - t * 0.4);
      cairo_close_path(cr);
      FillMetal(cr, CX - gw, CX + gw, k.Fitting, k.FittingLight);
      Outline(cr, 1.3);
    }
  }
}

void DrawGrip(cairo_t* cr, const Look& k, double top, double bottom) {
  const double gw = k.GripHalf;
  RoundedRect(cr, CX - gw, top, 2 * gw, bottom - top, 3);
  FillMetal(cr, CX - gw, CX + gw, Darken(k.Wrap, 0.3), Lighten(k.Wrap, 0.25));
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // Crossed silk wrapping.
  cairo_new_path(cr);
  for (double y = top - 2 * gw; y < bottom + 2 * gw; y += 9) {
    cairo_move_to(cr, CX - gw, y);
    cairo_line_to(cr, CX + gw, y + 2 * gw * 0.75);
    cairo_move_to(cr, CX + gw, y);
    cairo_line_to(cr, CX - gw, y + 2 * gw * 0.75);
  }
  SetColor(cr, WithAlpha(Lighten(k.Wrap, 0.55), 0.75));
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  cairo_restore(cr);
  Outline(cr, 1.6);
  // Ferrules at both ends.
  for (double y : {top + 2.0, bottom - 2.0}) {
    RoundedRect(cr, CX - gw - 1.5, y - 3, 2 * gw + 3, 6, 2);
    FillMetal(cr, CX - gw - 2, CX + gw + 2, k.Fitting, k.FittingLight);
    Outline(cr, 1.2);
  }
}

void DrawPommel(cairo_t* cr, const Look& k, double top) {
  const double r = 10 + k.Quality * 0.8;
  cairo_new_path(cr);
  switch (k.PommelKind) {
    case Ring:
      cairo_arc(cr, CX, top + r + 1, r + 1, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, CX, top + r + 1, r * 0.45, 2 * M_PI, 0);
      break;
    case Knob: cairo_arc(cr, CX, top + r * 0.9, r * 0.9, 0, 2 * M_PI); break;
    case Bud:
      cairo_move_to(cr, CX, top + r * 2.3);
      cairo_curve_to(cr, CX - r * 1.4, top + r * 1.2, CX - r * 0.6, top, CX, top);
      cairo_curve_to(cr, CX + r * 0.6, top, CX + r * 1.4, top + r * 1.2, CX, top + r * 2.3);
      cairo_close_path(cr);
      break;
    case Cap:
    default:
      cairo_move_to(cr, CX - k.GripHalf - 1, top);
      cairo_line_to(cr, CX + k.GripHalf + 1, top);
      cairo_line_to(cr, CX + r * 1.1, top + r * 1.3);
      cairo_line_to(cr, CX - r * 1.1, top + r * 1.3);
      cairo_close_path(cr);
      break;
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  FillMetal(cr, CX - r * 1.2, CX + r * 1.2, k.Fitting, k.FittingLight);
  Outline(cr, 1.5);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void DrawTassel(cairo_t* cr, const Look& k, double y) {
  Color silk = k.Element ? Mix(ElementColor(k.Element), pal::Cinnabar, 0.3) : pal::Cinnabar;
  if (k.Quality >= 4) silk = Mix(pal::Gold, pal::Cinnabar, 0.35);
  // A cord from the pommel, a knot, and a silk fringe swinging a little to the right.
  const double kx = CX + 9, ky = y + 14;
  cairo_move_to(cr, CX, y);
  cairo_curve_to(cr, CX + 1, y + 6, kx - 3, ky - 6, kx, ky);
  SetColor(cr, Darken(silk, 0.25));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  for (int i = -4; i <= 4; ++i) {
    cairo_move_to(cr, kx + i * 1.2, ky + 4);
    cairo_curve_to(cr, kx + i * 1.6 + 2, ky + 16, kx + i * 2.0 + 5, ky + 28, kx + i * 2.3 + 9, ky + 40);
  }
  SetColor(cr, silk);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_arc(cr, kx, ky, 5, 0, 2 * M_PI);
  SetColor(cr, pal::Gold);
  cairo_fill_preserve(cr);
  Outline(cr, 1.2);
}

void DrawAura(cairo_t* cr, const Look& k, const BladeShape& s) {
  // Wisps of qi curling up along the finest blades.
  Rng rng(static_cast<uint64_t>(k.Quality) * 7919 + k.BladeKind);
  Color c = k.Element ? Lighten(ElementColor(k.Element), 0.25) : Lighten(k.Glow, 0.2);
  for (int i = 0; i < 7; ++i) {
    size_t at = 8 + rng.Int(static_cast<int>(s.Spine.size()) - 20);
    double side = (i % 2) ? 1 : -1;
    auto p = s.Spine[at];
    double x0 = p.first + side * (k.HalfWidth + 3), y0 = p.second;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + side * 14, y0 - 10, x0 + side * 4, y0 - 26, x0 + side * 16, y0 - 42);
    SetColor(cr, WithAlpha(c, 0.75));
    cairo_set_line_width(cr, 2.2 - 0.2 * (i % 3));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

// `inherited`: the element of an element sword this one is forged from (0 if none), shown more faintly.
void DrawSword(const SwordRow& row, int inherited, const std::string& path) {
  const Look k = MakeLook(row, inherited);
  const double pommelH = 22, guardGap = 9 + k.Quality;
  // Stack from the bottom so longer blades still keep a margin for their glow above the tip.
  const double bottom = H - 58;  // the same for every sword, so a rack lines up; the tassel hangs below
  const double gripBottom = bottom - pommelH;
  const double gripTop = gripBottom - k.GripLen;
  const double guardY = gripTop - guardGap * 0.3;
  double baseY = guardY - guardGap * 0.2;
  Look kk = k;
  kk.BladeLen = std::min(k.BladeLen, baseY - 24);

  Surface sword = NewSurface(W, H);
  {
    Context c = NewContext(sword.get());
    cairo_t* cr = c.get();
    BladeShape blade = MakeBlade(kk, baseY + 6);
    if (kk.Tassel) DrawTassel(cr, kk, gripBottom + pommelH);
    DrawGrip(cr, kk, gripTop, gripBottom);
    DrawPommel(cr, kk, gripBottom - 1);
    DrawBlade(cr, kk, blade);
    DrawGuard(cr, kk, guardY);
    if (kk.Quality >= 4) DrawAura(cr, kk, blade);
  }
  Surface out = NewSurface(W, H);
  Context c = NewContext(out.get());
  const double strength[5] = {0.55, 0.85, 1.2, 1.7, 2.2};
  const int radius[5] = {5, 7, 10, 13, 16};
  PaintGlow(c.get(), sword.get(), radius[k.Quality - 1], k.Glow, strength[k.Quality - 1]);
  cairo_set_source_surface(c.get(), sword.get(), 0, 0);
  cairo_paint(c.get());
  SavePng(out.get(), path);
}

}  // namespace

int SwordElement(const SwordRow& row) {
  // A sword forged from rocks of one element is of that element.
  int rock = 0;
  for (int m : row.Merge) {
    if (m < 11 || m > 15 || (rock && rock != m)) { rock = -1; break; }
    rock = m;
  }
  if (rock > 0) return rock - 10;
  // The element swords of grades 2 and 3 are numbered x01..x05 in element order.
  if ((row.Quality == 2 || row.Quality == 3) && row.Id / 100 == row.Quality && row.Id % 100 >= 1 && row.Id % 100 <= 5)
    return row.Id % 100;
  // Otherwise a sword may carry its element in its name.
  static const char* names[5] = {"金", "木", "水", "火", "土"};
  for (int e = 0; e < 5; ++e)
    if (row.Name.find(names[e]) != std::string::npos) return e + 1;
  return 0;
}

void AddSwordJobs(const TableRows& rows, std::vector<Job>& jobs) {
  std::map<int, int> elementById;
  for (const SwordRow& row : rows.Swords) elementById[row.Id] = SwordElement(row);
  for (const SwordRow& row : rows.Swords) {
    // The law-rock swords keep a trace of the element sword they were forged from.
    int inherited = 0;
    if (row.Quality >= 4 && !elementById[row.Id])
      for (int m : row.Merge)
        if (auto it = elementById.find(m); it != elementById.end() && it->second) { inherited = it->second; break; }
    jobs.push_back({"Image/Sword/" + row.Img + ".png",
                    [row, inherited](const std::string& p) { DrawSword(row, inherited, p); }});
  }
  // The forge's empty sword slot shows this picture even when no table row names it.
  SwordRow plain{112, 1, "", "Sword112", {}};
  jobs.push_back({"Image/Sword/Sword112.png", [plain](const std::string& p) { DrawSword(plain, 0, p); }});
}

}  // namespace art
