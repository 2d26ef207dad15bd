// Item icons (256 x 256): jade as a bi disc, element rocks as faceted crystals, the law rock violet with a
// rune, attributes as round seals (悟 战 运 寿 攻); an item the drawing has no picture for gets a square
// seal with the first character of its name, so a new row always has an icon.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

constexpr int S = 256;
constexpr double C = S / 2.0;

// A round or square seal: a stone-edged disc in the seal colour with the character cut in paper.
void Seal(cairo_t* cr, const std::string& glyph, Color color, bool round, uint64_t seed) {
  Shadow(cr, C, C + 100, 92, 16, 0.45);
  const double r = 100;
  Rng rng(seed);
  std::vector<std::pair<double, double>> pts;
  const int n = round ? 48 : 40;
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n, rr = r * rng.Range(0.975, 1.0);
    if (round) {
      pts.push_back({C + std::cos(a) * rr, C + std::sin(a) * rr});
    } else {  // a square with softened corners
      // A superellipse: square with rounded corners.
      double ca = std::cos(a), sa = std::sin(a);
      double k = rr * 0.92 / std::pow(std::pow(std::abs(ca), 6) + std::pow(std::abs(sa), 6), 1.0 / 6);
      pts.push_back({C + ca * k, C + sa * k});
    }
  }
  SmoothClosed(cr, pts);
  FillRadial(cr, C - 30, C - 40, 10, C, C, r * 1.2, {{0, Lighten(color, 0.22)}, {1, Darken(color, 0.3)}}, true);
  SetColor(cr, WithAlpha(pal::Ink, 0.85));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // Inner border, then the character, in paper.
  if (round) cairo_arc(cr, C, C, r - 14, 0, 2 * M_PI);
  else RoundedRect(cr, C - r * 0.74, C - r * 0.74, r * 1.48, r * 1.48, 10);
  SetColor(cr, WithAlpha(pal::Paper, 0.92));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  DrawText(cr, glyph, FontKind::SerifBold, round ? 118 : 112, C, C + 2, pal::Paper, 6, WithAlpha(Darken(color, 0.5), 0.6));
  // Worn spots where the stone did not take the ink.
  for (int i = 0; i < 12; ++i) {
    double a = rng.Range(0, 2 * M_PI), d = rng.Range(10, r - 10);
    cairo_arc(cr, C + std::cos(a) * d, C + std::sin(a) * d, rng.Range(1.5, 4), 0, 2 * M_PI);
    SetColor(cr, WithAlpha(Darken(color, 0.1), 0.8));
    cairo_fill(cr);
  }
  if (!round) return;
  // A gloss across the top.
  cairo_save(cr);
  cairo_arc(cr, C, C, r - 3, M_PI * 1.08, M_PI * 1.92);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.25));
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// One crystal prism standing on its base point, leaning by `angle` radians.
void Prism(cairo_t* cr, double x, double y, double w, double h, double angle, Color c) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const double tip = h + w * 0.75;
  auto face = [&](std::initializer_list<std::pair<double, double>> pts, Color col) {
    bool first = true;
    for (auto& p : pts) {
      if (first) cairo_move_to(cr, p.first, p.second);
      else cairo_line_to(cr, p.first, p.second);
      first = false;
    }
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill_preserve(cr);
    SetColor(cr, WithAlpha(Darken(c, 0.7), 0.9));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  };
  const double m = w * 0.12;  // the front edge, a little right of centre
  face({{-w / 2, 0}, {m, w * 0.1}, {m, -h}, {-w / 2, -h + w * 0.05}}, Lighten(c, 0.18));
  face({{m, w * 0.1}, {w / 2, 0}, {w / 2, -h + w * 0.05}, {m, -h}}, Darken(c, 0.28));
  face({{-w / 2, -h + w * 0.05}, {m, -h}, {0, -tip}}, Lighten(c, 0.5));
  face({{m, -h}, {w / 2, -h + w * 0.05}, {0, -tip}}, Mix(c, Hex(0xFFFFFF), 0.1));
  // Light along the front edge.
  cairo_move_to(cr, m - 1.5, -h + 2);
  cairo_line_to(cr, m - 1.5, w * 0.05);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Sparkle(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.95));
  cairo_fill(cr);
}

// Element rocks and the law rock: a rough stone from which a cluster of crystals grows.
void Crystals(cairo_t* cr, Color color, int element, bool law, uint64_t seed) {
  Shadow(cr, C, 212, 96, 18, 0.45);
  Rng rng(seed);
  // The stone.
  std::vector<std::pair<double, double>> stone;
  for (int i = 0; i < 12; ++i) {
    double a = M_PI + i * M_PI / 11;
    stone.push_back({C + std::cos(a) * 92 * rng.Range(0.9, 1.05), 196 + std::sin(a) * 34 * rng.Range(0.8, 1.1)});
  }
  stone.push_back({C + 88, 206});
  stone.push_back({C - 88, 206});
  SmoothClosed(cr, stone);
  FillLinear(cr, 0, 160, 0, 210, {{0, Hex(0x6B6459)}, {1, Hex(0x332F2A)}}, true);
  SetColor(cr, pal::Ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);

  // The cluster's shape tells the elements apart even without colour.
  struct P { double X, W, H, A; };
  std::vector<P> set;
  switch (law ? 0 : element) {
    case 1: set = {{-46, 40, 70, 0}, {0, 54, 110, 0}, {46, 40, 70, 0}}; break;                    // metal: upright blocks
    case 2: set = {{-50, 30, 90, -0.42}, {-12, 36, 128, -0.1}, {26, 32, 104, 0.2}, {58, 26, 70, 0.5}}; break;  // wood: a sheaf
    case 3: set = {{-38, 40, 84, -0.3}, {6, 50, 120, 0.05}, {48, 34, 66, 0.42}}; break;          // water
    case 4: set = {{-44, 30, 100, -0.35}, {-4, 38, 136, 0}, {36, 30, 106, 0.3}, {62, 22, 60, 0.6}}; break;  // fire: tongues
    case 5: set = {{-40, 56, 58, -0.2}, {14, 64, 82, 0.08}, {58, 40, 44, 0.45}}; break;          // earth: squat
    default: set = {{-40, 38, 80, -0.32}, {4, 56, 124, 0.0}, {46, 36, 76, 0.36}}; break;         // law
  }
  for (auto& p : set) Prism(cr, C + p.X, 186, p.W, p.H, p.A, color);
  if (law) {
    // The rune glows on the largest crystal.
    Surface rune = NewSurface(S, S);
    {
      Context r = NewContext(rune.get());
      DrawText(r.get(), "法", FontKind::SerifBold, 54, C + 4, 128, Hex(0xFFF4D6));
    }
    PaintGlow(cr, rune.get(), 10, Hex(0xE8B8FF), 2.0);
    cairo_set_source_surface(cr, rune.get(), 0, 0);
    cairo_paint(cr);
  }
  Sparkle(cr, C - 40 + rng.Range(-8, 8), 92 + rng.Range(-8, 8), 14);
  Sparkle(cr, C + 52, 132, 9);
}

void JadeDisc(cairo_t* cr) {
  Shadow(cr, C, 220, 90, 16, 0.45);
  const double cy = 134, r0 = 88, r1 = 28;
  // The red cord it hangs from.
  cairo_move_to(cr, C, 14);
  cairo_curve_to(cr, C - 10, 24, C + 10, 34, C, cy - r0 + 4);
  SetColor(cr, pal::Cinnabar);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, C, cy, r0, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, C, cy, r1, 2 * M_PI, 0);
  FillRadial(cr, C - 30, cy - 36, 8, C, cy, r0 * 1.1,
             {{0, Hex(0xB9EBCB)}, {0.45, Hex(0x4FA37E)}, {1, Hex(0x1F5A43)}}, true);
  SetColor(cr, Hex(0x123328));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Carved grain: rings of small raised dots, as on a Warring States bi.
  for (int ring = 0; ring < 3; ++ring) {
    double rr = r1 + 13 + ring * 16;
    int n = 12 + ring * 6;
    for (int i = 0; i < n; ++i) {
      double a = (i + 0.5 * ring) * 2 * M_PI / n;
      double x = C + std::cos(a) * rr, y = cy + std::sin(a) * rr;
      cairo_arc(cr, x, y, 4.2, 0, 2 * M_PI);
      SetColor(cr, WithAlpha(Hex(0x0F3A2A), 0.55));
      cairo_fill(cr);
      cairo_arc(cr, x - 1.2, y - 1.2, 2.2, 0, 2 * M_PI);
      SetColor(cr, WithAlpha(Hex(0xD8F5E2), 0.55));
      cairo_fill(cr);
    }
  }
  cairo_arc(cr, C, cy, r0 - 6, M_PI * 1.1, M_PI * 1.6);
  SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.5));
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The knot and tassel below.
  cairo_arc(cr, C, cy + r0 + 8, 9, 0, 2 * M_PI);
  SetColor(cr, pal::Gold);
  cairo_fill(cr);
  for (int i = -3; i <= 3; ++i) {
    cairo_move_to(cr, C + i * 2, cy + r0 + 14);
    cairo_line_to(cr, C + i * 3.2, cy + r0 + 12 + 14);
  }
  SetColor(cr, pal::Cinnabar);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

void QiOrb(cairo_t* cr) {
  Surface orb = NewSurface(S, S);
  {
    Context o = NewContext(orb.get());
    cairo_arc(o.get(), C, C, 78, 0, 2 * M_PI);
    FillRadial(o.get(), C - 24, C - 28, 6, C, C, 84, {{0, Hex(0xFFFFFF)}, {0.35, Hex(0x9FF3EC)}, {1, Hex(0x137D8A)}});
    // Qi swirling inside.
    for (int i = 0; i < 3; ++i) {
      cairo_save(o.get());
      cairo_translate(o.get(), C, C);
      cairo_rotate(o.get(), i * 2 * M_PI / 3);
      cairo_move_to(o.get(), 0, -10);
      cairo_curve_to(o.get(), 40, -20, 50, 30, 10, 58);
      SetColor(o.get(), WithAlpha(Hex(0xFFFFFF), 0.55));
      cairo_set_line_width(o.get(), 6);
      cairo_set_line_cap(o.get(), CAIRO_LINE_CAP_ROUND);
      cairo_stroke(o.get());
      cairo_restore(o.get());
    }
  }
  PaintGlow(cr, orb.get(), 18, Hex(0x6FF7FF), 1.6);
  cairo_set_source_surface(cr, orb.get(), 0, 0);
  cairo_paint(cr);
  Sparkle(cr, C - 30, C - 34, 16);
}

void Hourglass(cairo_t* cr) {
  Shadow(cr, C, 226, 80, 12, 0.45);
  for (double y : {26.0, 206.0}) {
    RoundedRect(cr, C - 76, y, 152, 22, 8);
    FillLinear(cr, 0, y, 0, y + 22, {{0, Hex(0xA9713B)}, {1, Hex(0x5A3519)}}, true);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, C - 56, 48);
  cairo_curve_to(cr, C - 56, 100, C - 8, 112, C - 8, C);
  cairo_curve_to(cr, C - 8, 144, C - 56, 156, C - 56, 206);
  cairo_line_to(cr, C + 56, 206);
  cairo_curve_to(cr, C + 56, 156, C + 8, 144, C + 8, C);
  cairo_curve_to(cr, C + 8, 112, C + 56, 100, C + 56, 48);
  cairo_close_path(cr);
  SetColor(cr, WithAlpha(Hex(0xDDEFF5), 0.35));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Ink);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // Sand: the rest of a life running out.
  cairo_move_to(cr, C - 42, 84);
  cairo_curve_to(cr, C - 30, 104, C - 10, 114, C, 124);
  cairo_curve_to(cr, C + 10, 114, C + 30, 104, C + 42, 84);
  cairo_close_path(cr);
  cairo_move_to(cr, C - 54, 204);
  cairo_curve_to(cr, C - 30, 170, C + 30, 170, C + 54, 204);
  cairo_close_path(cr);
  cairo_move_to(cr, C - 2, 124);
  cairo_rectangle(cr, C - 2, 124, 4, 60);
  SetColor(cr, pal::Gold);
  cairo_fill(cr);
  for (double x : {C - 66.0, C + 62.0}) {
    RoundedRect(cr, x, 46, 6, 162, 3);
    SetColor(cr, Hex(0x6B4322));
    cairo_fill(cr);
  }
}

void Wheel(cairo_t* cr) {
  Shadow(cr, C, 226, 84, 12, 0.45);
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const Color gold = pal::Gold, dark = Hex(0x6B4A14);
  for (int i = 0; i < 8; ++i) {  // spokes with lotus-bud tips beyond the rim
    double a = i * M_PI / 4;
    cairo_move_to(cr, C + std::cos(a) * 24, C + std::sin(a) * 24);
    cairo_line_to(cr, C + std::cos(a) * 100, C + std::sin(a) * 100);
    SetColor(cr, dark);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_move_to(cr, C + std::cos(a) * 24, C + std::sin(a) * 24);
    cairo_line_to(cr, C + std::cos(a) * 100, C + std::sin(a) * 100);
    SetColor(cr, gold);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_arc(cr, C + std::cos(a) * 108, C + std::sin(a) * 108, 10, 0, 2 * M_PI);
    SetColor(cr, gold);
    cairo_fill_preserve(cr);
    SetColor(cr, dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  for (double r : {80.0, 28.0}) {
    cairo_arc(cr, C, C, r, 0, 2 * M_PI);
    SetColor(cr, dark);
    cairo_set_line_width(cr, r > 50 ? 20 : 14);
    cairo_stroke_preserve(cr);
    SetColor(cr, gold);
    cairo_set_line_width(cr, r > 50 ? 13 : 8);
    cairo_stroke(cr);
  }
  cairo_arc(cr, C, C, 14, 0, 2 * M_PI);
  SetColor(cr, pal::Cinnabar);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A small straight sword for the icons that count swords, drawn tip up around (0, 0) before rotation.
void IconSword(cairo_t* cr, double x, double y, double angle, double s, Color blade) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, s, s);
  auto outline = [&](double w) {
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  };
  cairo_move_to(cr, 0, -100);
  cairo_line_to(cr, 11, -82);
  cairo_line_to(cr, 11, 28);
  cairo_line_to(cr, -11, 28);
  cairo_line_to(cr, -11, -82);
  cairo_close_path(cr);
  FillLinear(cr, -11, 0, 11, 0,
             {{0, Lighten(blade, 0.6)}, {0.5, blade}, {0.51, Darken(blade, 0.25)}, {1, Darken(blade, 0.4)}}, true);
  outline(3);
  RoundedRect(cr, -32, 28, 64, 12, 6);
  SetColor(cr, pal::Gold);
  cairo_fill_preserve(cr);
  outline(3);
  RoundedRect(cr, -6, 40, 12, 40, 3);
  SetColor(cr, Hex(0x6E1E1A));
  cairo_fill_preserve(cr);
  outline(3);
  cairo_arc(cr, 0, 86, 8, 0, 2 * M_PI);
  SetColor(cr, pal::Gold);
  cairo_fill_preserve(cr);
  outline(3);
  cairo_restore(cr);
}

// The rack: a lacquered stand with three rests, one sword laid on it.
void SwordRack(cairo_t* cr) {
  Shadow(cr, C, 226, 96, 14, 0.45);
  for (double x : {C - 70.0, C + 70.0}) {
    RoundedRect(cr, x - 9, 70, 18, 150, 6);
    SetColor(cr, Hex(0x6E1E1A));
    cairo_fill_preserve(cr);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  RoundedRect(cr, C - 100, 206, 200, 20, 8);
  SetColor(cr, Hex(0x4A1512));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::Ink);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    double y = 92 + i * 44;
    RoundedRect(cr, C - 90, y, 180, 8, 4);
    SetColor(cr, pal::Gold);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::Ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  IconSword(cr, C, 84, M_PI / 2, 0.95, Hex(0xC9D2DC));
}

void DrawItem(int id, const std::string& name, const std::string& icon, const std::string& path) {
  Surface out = NewSurface(S, S);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  const uint64_t seed = Hash(icon);
  // Fixed-name pictures of the forge keep their look whatever id a table gives them.
  if (icon == "SoilRock") id = 15;
  if (icon == "LawRock") id = 16;
  switch (id) {
    case 1: JadeDisc(cr); break;
    case 2: Seal(cr, "寿", pal::Jade, true, seed); break;
    case 3: Seal(cr, "悟", Hex(0x3D5A99), true, seed); break;
    case 4: Seal(cr, "战", pal::Cinnabar, true, seed); break;
    case 5: Seal(cr, "运", Hex(0xC08F2E), true, seed); break;
    case 6: SwordRack(cr); break;
    case 7: Hourglass(cr); break;
    case 8: Wheel(cr); break;
    case 9: QiOrb(cr); break;
    case 10: Seal(cr, "攻", Hex(0x8C2A1E), true, seed); break;
    case 11: case 12: case 13: case 14: case 15: Crystals(cr, ElementColor(id - 10), id - 10, false, seed); break;
    case 16: Crystals(cr, Hex(0x8E5BD0), 0, true, seed); break;
    case 20:  // swords owned: two crossed blades
      Shadow(cr, C, 226, 90, 14, 0.45);
      IconSword(cr, C - 6, C - 4, -0.62, 1.05, Hex(0xC9D2DC));
      IconSword(cr, C + 6, C - 4, 0.62, 1.05, Hex(0xD8DEE6));
      break;
    case 26:  // the damage carried across lives: the wheel of rebirth behind a blade
      Wheel(cr);
      IconSword(cr, C, C + 6, 0.0, 1.0, Hex(0xB48CFF));
      break;
    case 27: Seal(cr, "击", Hex(0xC8641E), true, seed); break;
    default: {
      auto chars = Utf8Chars(name);
      const Color tones[4] = {pal::Indigo, Hex(0x6B4A8E), Hex(0x7A5A2E), Hex(0x2F6B73)};
      Seal(cr, chars.empty() ? "物" : chars[0], tones[seed % 4], false, seed);
    }
  }
  SavePng(out.get(), path);
}

}  // namespace

void AddItemJobs(const TableRows& rows, std::vector<Job>& jobs) {
  for (const ItemRow& row : rows.Items) {
    if (row.IconRes.empty()) continue;  // the game shows no icon for such a row
    jobs.push_back({"Image/Item/" + row.IconRes + ".png",
                    [row](const std::string& p) { DrawItem(row.Id, row.Name, row.IconRes, p); }});
  }
  // The forge's empty rock and law-rock slots use these names whether or not a row does.
  jobs.push_back({"Image/Item/SoilRock.png", [](const std::string& p) { DrawItem(15, "", "SoilRock", p); }});
  jobs.push_back({"Image/Item/LawRock.png", [](const std::string& p) { DrawItem(16, "", "LawRock", p); }});
  // Attribute seals for screens that show an attribute without an item row: 悟 战 运, 寿 and 攻.
  const std::pair<const char*, int> seals[] = {
      {"SealTalent", 3}, {"SealFight", 4}, {"SealLucky", 5}, {"SealLife", 2}, {"SealAttack", 10}};
  for (const auto& [name, id] : seals) {
    std::string n = name;
    int i = id;
    jobs.push_back({"Image/Common/" + n + ".png", [n, i](const std::string& p) { DrawItem(i, "", n, p); }});
  }
}

}  // namespace art
