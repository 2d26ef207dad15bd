// Monster pictures (300 x 400, the art inside a card): an ink-wash ground, a seal ring and a large
// calligraphic glyph of the monster's name, tinted by grade; the tier adds ornament to the ring; the
// heaven-trial monster (grade 99) is drawn in gold and cinnabar.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

constexpr int W = 300, H = 400;
constexpr double CX = W / 2.0, CY = 192, R = 122;

// The creature itself is the key character of a name, which reads best large: the last one ("饿狼" ->
// 狼), stepping back over titles ("狼妖统领" -> 妖, "天劫之主" -> 天) and, where the creature is named
// before it, over a kind-word ("千年树妖" -> 树, "劫火凶灵" -> 凶, but "心魔" keeps 魔); titles include
// collective and numbering words ("噬金蚁群" -> 蚁, "吴老三" -> 吴).
std::string Glyph(const std::string& name) {
  static const std::string titles = "劫之主人使者王帝祖尊君将老大统领群一二三四五六七八九十";
  static const std::string kinds = "妖精灵怪兽";
  auto chars = Utf8Chars(name);
  if (chars.empty()) return "妖";
  size_t i = chars.size();
  while (i > 1 && titles.find(chars[i - 1]) != std::string::npos) --i;
  std::string glyph = chars[i - 1];
  if (kinds.find(glyph) != std::string::npos && i > 1 && titles.find(chars[i - 2]) == std::string::npos &&
      kinds.find(chars[i - 2]) == std::string::npos)
    glyph = chars[i - 2];
  return glyph;
}

void InkGround(cairo_t* cr, Color base, Color wash, uint64_t seed) {
  RoundedRect(cr, 0, 0, W, H, 22);
  FillRadial(cr, CX, CY, 20, CX, CY, 300, {{0, Lighten(base, 0.12)}, {1, Darken(base, 0.35)}});

  // Ink splashes: blobs whose outline wanders, seeded by the monster so no two cards match.
  Rng rng(seed);
  for (int i = 0; i < 9; ++i) {
    double bx = rng.Range(20, W - 20), by = rng.Range(30, H - 30), br = rng.Range(30, 90);
    std::vector<std::pair<double, double>> pts;
    const int n = 14;
    for (int j = 0; j < n; ++j) {
      double a = j * 2 * M_PI / n, rr = br * rng.Range(0.55, 1.15);
      pts.push_back({bx + std::cos(a) * rr, by + std::sin(a) * rr * 0.8});
    }
    SmoothClosed(cr, pts);
    SetColor(cr, WithAlpha(wash, rng.Range(0.10, 0.24)));
    cairo_fill(cr);
  }
  // Mountains at the foot of the card, where the creature lurks.
  for (int layer = 0; layer < 2; ++layer) {
    double base0 = H - 70 + layer * 30;
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= W; x += 6) {
      double y = base0 - 60 * Fbm(x * 0.012 + layer * 3, seed % 97 + layer, 4, static_cast<uint32_t>(seed) + layer);
      cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    FillLinear(cr, 0, base0 - 60, 0, H,
               {{0, WithAlpha(Darken(base, 0.5 + 0.2 * layer), 0.85)}, {1, WithAlpha(Darken(base, 0.5), 0.0)}});
  }
}

void SealRing(cairo_t* cr, Color ring, int tier, int grade, bool trial) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Outer and inner rings.
  cairo_arc(cr, CX, CY, R, 0, 2 * M_PI);
  SetColor(cr, ring);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_arc(cr, CX, CY, R - 12, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Between them, a band of marks whose count and shape grow with the tier.
  const int marks = 8 + 4 * std::min(tier, 9);
  for (int i = 0; i < marks; ++i) {
    double a = i * 2 * M_PI / marks - M_PI / 2;
    double r0 = R - 9, r1 = R - 3;
    if (tier >= 5 && i % 2 == 0) {
      cairo_arc(cr, CX + std::cos(a) * (R - 6), CY + std::sin(a) * (R - 6), 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
    } else {
      cairo_move_to(cr, CX + std::cos(a) * r0, CY + std::sin(a) * r0);
      cairo_line_to(cr, CX + std::cos(a) * r1, CY + std::sin(a) * r1);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  // Four cloud knots on the ring at the cardinal points from the middle tiers on.
  if (tier >= 3 || trial) {
    for (int i = 0; i < 4; ++i) {
      double a = i * M_PI / 2 - M_PI / 2;
      double x = CX + std::cos(a) * R, y = CY + std::sin(a) * R;
      cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
      SetColor(cr, ring);
      cairo_fill(cr);
      cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
      SetColor(cr, pal::Ink);
      cairo_fill(cr);
    }
  }
  // Outside the ring the grade shows in shape as well as colour: none, a dotted halo, claws, flames.
  if (!trial && grade >= 2) {
    SetColor(cr, ring);
    const int n = grade >= 4 ? 16 : 24;
    for (int i = 0; i < n; ++i) {
      double a = i * 2 * M_PI / n;
      if (grade == 2) {
        cairo_arc(cr, CX + std::cos(a) * (R + 12), CY + std::sin(a) * (R + 12), 2.4, 0, 2 * M_PI);
        cairo_fill(cr);
      } else if (grade == 3) {  // hooked claws, all turning one way
        cairo_move_to(cr, CX + std::cos(a) * (R + 6), CY + std::sin(a) * (R + 6));
        cairo_curve_to(cr, CX + std::cos(a) * (R + 16), CY + std::sin(a) * (R + 16),
                       CX + std::cos(a + 0.12) * (R + 20), CY + std::sin(a + 0.12) * (R + 20),
                       CX + std::cos(a + 0.2) * (R + 18), CY + std::sin(a + 0.2) * (R + 18));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
      } else {  // flame tongues, longer at the top grade
        double len = grade >= 5 ? 30 : 20;
        cairo_move_to(cr, CX + std::cos(a - 0.09) * (R + 3), CY + std::sin(a - 0.09) * (R + 3));
        cairo_curve_to(cr, CX + std::cos(a - 0.05) * (R + len * 0.6), CY + std::sin(a - 0.05) * (R + len * 0.6),
                       CX + std::cos(a + 0.1) * (R + len * 0.7), CY + std::sin(a + 0.1) * (R + len * 0.7),
                       CX + std::cos(a + 0.14) * (R + len), CY + std::sin(a + 0.14) * (R + len));
        cairo_curve_to(cr, CX + std::cos(a + 0.12) * (R + len * 0.5), CY + std::sin(a + 0.12) * (R + len * 0.5),
                       CX + std::cos(a + 0.1) * (R + 4), CY + std::sin(a + 0.1) * (R + 4),
                       CX + std::cos(a + 0.09) * (R + 3), CY + std::sin(a + 0.09) * (R + 3));
        cairo_close_path(cr);
        cairo_fill(cr);
      }
    }
  }
  if (trial) {  // rays of heavenly light around the trial seal
    for (int i = 0; i < 24; ++i) {
      double a = i * 2 * M_PI / 24;
      double r0 = R + 10, r1 = R + (i % 2 ? 26 : 40);
      cairo_move_to(cr, CX + std::cos(a - 0.05) * r0, CY + std::sin(a - 0.05) * r0);
      cairo_line_to(cr, CX + std::cos(a) * r1, CY + std::sin(a) * r1);
      cairo_line_to(cr, CX + std::cos(a + 0.05) * r0, CY + std::sin(a + 0.05) * r0);
      cairo_close_path(cr);
      SetColor(cr, WithAlpha(ring, 0.85));
      cairo_fill(cr);
    }
  }
}

void DrawMonster(const MonsterRow& row, const std::string& path) {
  const bool trial = row.Quality == 99;
  // Grade 999 marks the named foes of the story (immune to the execution effects): violet, fully ornate.
  const bool named = row.Quality == 999;
  const int grade = trial || named ? 5 : row.Quality;
  const Color tint = trial ? pal::Gold : named ? Hex(0xB48CFF) : QualityColor(grade);
  const Color base = trial ? Darken(pal::Cinnabar, 0.25) : Mix(pal::Ink2, tint, 0.10);
  const Color wash = trial ? Hex(0x5A0E0B) : Mix(pal::Ink, tint, 0.35);
  const uint64_t seed = Hash(row.Sprite + "|" + row.Name);

  Surface out = NewSurface(W, H);
  Context c = NewContext(out.get());
  cairo_t* cr = c.get();
  InkGround(cr, base, wash, seed);

  // The ring and glyph are drawn apart first so that they can glow in the grade's colour.
  Surface mark = NewSurface(W, H);
  {
    Context m = NewContext(mark.get());
    SealRing(m.get(), trial ? pal::Gold : Mix(tint, pal::Paper, 0.25), row.MonsterLevel, grade, trial);
    const std::string glyph = Glyph(row.Name);
    Color fill = trial ? Hex(0xFFE7A0) : Mix(pal::Paper, tint, 0.28);
    DrawText(m.get(), glyph, FontKind::SerifBold, 178, CX, CY, fill, 9, trial ? pal::Cinnabar : Darken(tint, 0.72));
  }
  PaintGlow(cr, mark.get(), 12, tint, trial ? 1.6 : 0.7 + 0.2 * grade);
  cairo_set_source_surface(cr, mark.get(), 0, 0);
  cairo_paint(cr);

  // Tier pips under the seal: one dot per tier, so a stronger band of monsters reads at a glance.
  const int pips = std::clamp(row.MonsterLevel + 1, 1, 10);
  for (int i = 0; i < pips; ++i) {
    double x = CX + (i - (pips - 1) / 2.0) * 15, y = H - 24;
    cairo_arc(cr, x, y, 4.2, 0, 2 * M_PI);
    SetColor(cr, trial ? pal::Gold : Mix(tint, pal::Paper, 0.4));
    cairo_fill(cr);
  }
  // A cinnabar stamp in the corner, as on a painting.
  RoundedRect(cr, W - 52, 16, 36, 36, 5);
  SetColor(cr, trial ? pal::Gold : pal::Cinnabar);
  cairo_fill(cr);
  DrawText(cr, trial ? "劫" : named ? "敌" : "妖", FontKind::SerifBold, 26, W - 34, 34, trial ? pal::Cinnabar : pal::Paper);
  Grain(out.get(), 0.18, static_cast<uint32_t>(seed), 1.0);

  // A fine gold edge keeps the picture crisp inside the card frame.
  RoundedRect(cr, 1.5, 1.5, W - 3, H - 3, 21);
  SetColor(cr, WithAlpha(pal::Gold, 0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  SavePng(out.get(), path);
}

}  // namespace

void AddMonsterJobs(const TableRows& rows, std::vector<Job>& jobs) {
  for (const MonsterRow& row : rows.Monsters)
    jobs.push_back({"Image/Monster/" + row.Sprite + ".png", [row](const std::string& p) { DrawMonster(row, p); }});
}

}  // namespace art
