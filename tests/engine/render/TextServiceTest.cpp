// The text service on the real CJK font: wrapping measured by SDL_ttf, alignment, rasterised blocks
// (colours, density, outline, shadow) and the block cache.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/render/Text.h"
#include "TestFont.h"
#include "support/Approx.h"

using namespace engine;
using testing_support::Near;

namespace {

class TextServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(render_test::CjkFont()->Bytes.empty()) << "fonts-noto-cjk is not installed";
    Style.Font = render_test::CjkFont();
    Style.Size = 36;
  }
  TextService Text;
  TextStyle Style;
};

struct Pixel {
  int R, G, B, A;
};
Pixel At(const Texture& t, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(t.Surface()->pixels) + y * t.Surface()->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}
// Counts opaque-ish pixels that match a predicate.
template <class F>
int Count(const Texture& t, F f) {
  int n = 0;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      Pixel p = At(t, x, y);
      if (p.A > 160 && f(p)) ++n;
    }
  return n;
}

TEST_F(TextServiceTest, CjkWrappingWithColourTags) {
  // Noto's ideographs and full-width punctuation are one em wide: five of them fill 5 × 36 units.
  const float width = 5 * 36;
  const TextLayout layout = Text.Layout("<color=#FF0000>天地玄黄宇宙</color>洪荒，日月\n盈昃", Style, width);
  ASSERT_EQ(layout.Lines.size(), 4u);
  EXPECT_EQ(layout.Lines[0].Runs.size(), 1u);
  EXPECT_EQ(layout.Lines[0].Runs[0].Utf8, "天地玄黄宇");
  EXPECT_FLOAT_EQ(layout.Lines[0].Width, width) << "tags take no width";
  ASSERT_EQ(layout.Lines[1].Runs.size(), 2u);
  EXPECT_EQ(layout.Lines[1].Runs[0].Utf8, "宙");
  EXPECT_EQ(layout.Lines[1].Runs[0].RunColor, (Color{1, 0, 0, 1})) << "the colour survives the wrap";
  EXPECT_EQ(layout.Lines[1].Runs[1].Utf8, "洪荒，日") ;
  EXPECT_EQ(layout.Lines[2].Runs[0].Utf8, "月");
  EXPECT_EQ(layout.Lines[3].Runs[0].Utf8, "盈昃");
  EXPECT_FLOAT_EQ(layout.Size.X, width);

  // A comma that would start the next line takes its character along.
  const TextLayout punct = Text.Layout("天地玄黄宇，宙", Style, width);
  ASSERT_EQ(punct.Lines.size(), 2u);
  EXPECT_EQ(punct.Lines[1].Runs[0].Utf8, "宇，宙");

  // A Latin word longer than the line breaks by character, every line within the width.
  const TextLayout latin = Text.Layout("Swordsmanship", Style, 100);
  EXPECT_GE(latin.Lines.size(), 2u);
  std::string joined;
  for (const auto& line : latin.Lines) {
    EXPECT_LE(line.Width, 100.01f);
    joined += line.Runs[0].Utf8;
  }
  EXPECT_EQ(joined, "Swordsmanship");

  Style.Wrap = false;
  EXPECT_EQ(Text.Layout("天地玄黄宇宙洪荒", Style, width).Lines.size(), 1u);
}

TEST_F(TextServiceTest, BoldInksHeavierAndSizesChangeLineHeight) {
  // Synthetic bold keeps the advances, so a bold word does not push the rest of its line along.
  const TextLayout bold = Text.Layout("<b>剑修</b>之道", Style, 0);
  EXPECT_FLOAT_EQ(bold.Lines[0].Runs[1].X, Text.Layout("剑修之道", Style, 0).Lines[0].Runs[0].Width / 2);
  const auto ink = [](const Texture& t) {
    int sum = 0;
    for (int y = 0; y < t.Height(); ++y)
      for (int x = 0; x < t.Width(); ++x) sum += At(t, x, y).A;
    return sum;
  };
  const TextImage regular = Text.Render("剑修", Style, {200, 60}, 1);
  const TextImage heavy = Text.Render("<b>剑修</b>", Style, {200, 60}, 1);
  ASSERT_TRUE(regular.Tex && heavy.Tex);
  EXPECT_GT(ink(*heavy.Tex), ink(*regular.Tex) * 11 / 10);

  const TextLayout mixed = Text.Layout("剑<size=72>修</size>\n剑", Style, 0);
  EXPECT_GT(mixed.Lines[0].Height, 1.8f * mixed.Lines[1].Height);
}

TEST_F(TextServiceTest, LayoutAtOneSizeIsTheSameAfterMeasuringAtOthers) {
  // Layout measures every size with one face per font whose size it changes: a text measured after
  // others at other sizes (and after drawing at another density) must come out as in a fresh service.
  const std::string text = "剑修问道 Sword<size=58>天命</size>，轮回";
  const int sizes[] = {36, 22, 58, 36, 17, 22};
  for (int size : sizes) {
    SCOPED_TRACE(size);
    TextStyle style = Style;
    style.Size = size;
    Text.Render(text, style, {2000, 400}, 0.37f);
    TextService fresh;
    const TextLayout want = fresh.Layout(text, style, 0);
    const TextLayout got = Text.Layout(text, style, 0);
    ASSERT_EQ(got.Lines.size(), want.Lines.size());
    EXPECT_FLOAT_EQ(got.Size.X, want.Size.X);
    EXPECT_FLOAT_EQ(got.Size.Y, want.Size.Y);
    ASSERT_EQ(got.Lines[0].Runs.size(), want.Lines[0].Runs.size());
    for (size_t i = 0; i < got.Lines[0].Runs.size(); ++i) EXPECT_FLOAT_EQ(got.Lines[0].Runs[i].X, want.Lines[0].Runs[i].X);
  }
}

TEST_F(TextServiceTest, BlocksDrawnAfterOthersAtOtherSizesAreTheSameAsInAFreshService) {
  // Drawing resizes one open face per font and style: a block set after blocks at other sizes, bold,
  // outlined or mixed in size must have the pixels a fresh service gives it.
  struct Case {
    const char* text;
    int size;
    bool bold;
    float outline;
    float ppu;
  };
  const Case cases[] = {
      {"精金剑", 46, false, 0, 0.5f},   {"伤害：110%", 32, false, 0, 0.5f},  {"精金剑", 46, false, 0, 1.0f},
      {"藏剑阁", 64, true, 0, 0.5f},    {"全部<size=30>灵剑</size>", 42, false, 0, 0.5f},
      {"新的轮回", 58, false, 3, 0.5f}, {"新的轮回", 40, false, 3, 0.5f}, {"藏剑阁", 30, true, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
    TextStyle style = Style;
    style.Size = c.size;
    style.Bold = c.bold;
    style.OutlineWidth = c.outline;
    const TextImage got = Text.Render(c.text, style, {1000, 200}, c.ppu);
    TextService fresh;
    const TextImage want = fresh.Render(c.text, style, {1000, 200}, c.ppu);
    ASSERT_TRUE(got.Tex && want.Tex);
    ASSERT_EQ(got.Tex->Width(), want.Tex->Width());
    ASSERT_EQ(got.Tex->Height(), want.Tex->Height());
    int differing = 0;
    for (int y = 0; y < got.Tex->Height(); ++y)
      for (int x = 0; x < got.Tex->Width(); ++x) {
        const Pixel a = At(*got.Tex, x, y), b = At(*want.Tex, x, y);
        differing += a.R != b.R || a.G != b.G || a.B != b.B || a.A != b.A;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST(TextAlignTest, BlockAndLineOffsets) {
  struct Case {
    TextAnchor Anchor;
    Vec2 BlockMin;
    float LineX;
  };
  // A 60 × 20 block in a 100 × 50 rect; a 40-wide line inside the block.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 30}, 0},    {TextAnchor::UpperCenter, {20, 30}, 10},
      {TextAnchor::UpperRight, {40, 30}, 20}, {TextAnchor::MiddleLeft, {0, 15}, 0},
      {TextAnchor::MiddleCenter, {20, 15}, 10}, {TextAnchor::MiddleRight, {40, 15}, 20},
      {TextAnchor::LowerLeft, {0, 0}, 0},     {TextAnchor::LowerCenter, {20, 0}, 10},
      {TextAnchor::LowerRight, {40, 0}, 20},
  };
  for (const Case& c : cases) {
    const Rect block = AlignBlock(c.Anchor, {100, 50}, {60, 20});
    EXPECT_TRUE(Near(block.Min(), c.BlockMin)) << static_cast<int>(c.Anchor);
    EXPECT_FLOAT_EQ(AlignLine(c.Anchor, 60, 40), c.LineX) << static_cast<int>(c.Anchor);
  }
}

TEST_F(TextServiceTest, RasterisesColouredRunsAtTheRequestedDensity) {
  Style.Alignment = TextAnchor::MiddleCenter;
  const std::string text = "<color=#FF0000>剑</color><color=#0000FF>修</color>";
  const TextImage one = Text.Render(text, Style, {400, 200}, 1);
  const TextImage two = Text.Render(text, Style, {400, 200}, 2);
  ASSERT_TRUE(one.Tex && two.Tex);
  // Same place in the rect, twice the pixels.
  EXPECT_TRUE(Near(one.Local.Center(), {200, 100}, 1.0f));
  EXPECT_TRUE(Near(two.Local.Center(), {200, 100}, 1.0f));
  EXPECT_NEAR(two.Tex->Width(), 2 * one.Tex->Width(), 4);
  EXPECT_NEAR(one.Local.W, one.Tex->Width() / 1.0f, 0.01f);
  EXPECT_NEAR(two.Local.W, two.Tex->Width() / 2.0f, 0.01f);

  // Red pixels on the left half, blue ones on the right, with no darkened edges in between.
  const Texture& t = *two.Tex;
  const int half = t.Width() / 2;
  int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0, dark = 0;
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) {
      Pixel p = At(t, x, y);
      if (p.A == 0) continue;
      const bool red = p.R > 200 && p.B < 60, blue = p.B > 200 && p.R < 60;
      (x < half ? redLeft : redRight) += red;
      (x < half ? blueLeft : blueRight) += blue;
      dark += !red && !blue;
    }
  EXPECT_GT(redLeft, 100);
  EXPECT_GT(blueRight, 100);
  EXPECT_EQ(redRight, 0);
  EXPECT_EQ(blueLeft, 0);
  EXPECT_EQ(dark, 0) << "straight alpha: edge pixels keep the run colour";
}

TEST_F(TextServiceTest, ALineKeepsItsLaidOutWidthAtDensitiesThatGiveFractionalPixelSizes) {
  // 31 units at half density is 15.5 px: set in whole pixels the line ran 3 % long, past its block.
  const std::string line = "挑战天道试炼，成功后可延长寿元，挑战更强的敌人";
  for (int size : {31, 37, 38}) {
    for (float ppu : {0.5f, 0.5625f, 1.0f}) {
      Style.Size = size;
      const TextLayout layout = Text.Layout(line, Style, 2000);
      const TextImage image = Text.Render(line, Style, {2000, 100}, ppu);
      ASSERT_TRUE(image.Tex);
      const Texture& t = *image.Tex;
      int right = -1;
      for (int y = 0; y < t.Height(); ++y)
        for (int x = t.Width() - 1; x > right; --x)
          if (At(t, x, y).A > 0) right = x;
      const float inkRight = image.Local.X + (right + 1) / ppu;
      EXPECT_NEAR(inkRight, layout.Size.X, size * 0.1f) << size << " units at " << ppu << " px per unit";
    }
  }
}

TEST_F(TextServiceTest, OutlineAndShadowDrawAroundTheGlyphs) {
  Style.TextColor = Color::White();
  const TextImage plain = Text.Render("剑", Style, {100, 100}, 1);
  Style.OutlineWidth = 3;
  Style.OutlineColor = {0, 1, 0, 1};
  const TextImage outlined = Text.Render("剑", Style, {100, 100}, 1);
  Style.OutlineWidth = 0;
  Style.Shadow = true;
  Style.ShadowColor = {0, 0, 0, 1};
  Style.ShadowOffset = {4, -4};
  const TextImage shadowed = Text.Render("剑", Style, {100, 100}, 1);
  ASSERT_TRUE(plain.Tex && outlined.Tex && shadowed.Tex);

  const auto green = [](Pixel p) { return p.G > 200 && p.R < 60; };
  const auto black = [](Pixel p) { return p.R < 40 && p.G < 40 && p.B < 40; };
  const auto white = [](Pixel p) { return p.R > 220 && p.G > 220 && p.B > 220; };
  EXPECT_EQ(Count(*plain.Tex, green) + Count(*plain.Tex, black), 0);
  EXPECT_GT(Count(*outlined.Tex, green), 200);
  EXPECT_GT(Count(*outlined.Tex, white), 100) << "the glyph itself is drawn over its outline";
  EXPECT_GT(Count(*shadowed.Tex, black), 100);
  EXPECT_GT(Count(*shadowed.Tex, white), 100);
  // The shadow falls below and to the right: the bottom-right-most ink is shadow.
  const Texture& s = *shadowed.Tex;
  int lastRow = -1;
  Pixel lastPixel{};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (At(s, x, y).A > 200) {
        lastRow = y;
        lastPixel = At(s, x, y);
      }
  ASSERT_GE(lastRow, 0);
  EXPECT_TRUE(black(lastPixel));
}

TEST_F(TextServiceTest, CachesBlocksInABoundedLru) {
  const TextImage a = Text.Render("天地", Style, {200, 100}, 1);
  const TextImage again = Text.Render("天地", Style, {200, 100}, 1);
  EXPECT_EQ(a.Tex, again.Tex) << "the same block is not rasterised twice";
  Style.Alignment = TextAnchor::LowerRight;
  const TextImage moved = Text.Render("天地", Style, {300, 100}, 1);
  EXPECT_NE(moved.Tex, a.Tex) << "another width is another block";
  Style.Alignment = TextAnchor::UpperLeft;
  Style.TextColor = {1, 0, 0, 1};
  EXPECT_NE(Text.Render("天地", Style, {200, 100}, 1).Tex, a.Tex) << "another colour is another block";
  EXPECT_EQ(Text.CachedBlocks(), 3u);

  // Room for about two blocks: the least recently used goes first.
  const size_t blockBytes = static_cast<size_t>(a.Tex->Width()) * a.Tex->Height() * 4;
  Text.SetCacheLimit(blockBytes * 2 + blockBytes / 2);
  EXPECT_LE(Text.CacheBytes(), blockBytes * 2 + blockBytes / 2);
  Style.TextColor = Color::White();
  const TextImage b = Text.Render("玄黄", Style, {200, 100}, 1);
  const TextImage c = Text.Render("宇宙", Style, {200, 100}, 1);
  EXPECT_EQ(Text.Render("宇宙", Style, {200, 100}, 1).Tex, c.Tex);
  EXPECT_EQ(Text.Render("玄黄", Style, {200, 100}, 1).Tex, b.Tex);
  EXPECT_NE(Text.Render("天地", Style, {200, 100}, 1).Tex, a.Tex) << "evicted, so made again";
  EXPECT_LE(Text.CachedBlocks(), 2u);
}

// A font file of the built assets, read into FontData.
std::shared_ptr<const FontData> BuiltFont(const std::string& name) {
  auto data = std::make_shared<FontData>();
  data->Name = name;
  data->Bytes = render_test::ReadBytes(std::string(JX_ASSET_DIR) + "/Font/" + name + ".otf");
  return data;
}

// Sum of alpha differences between two blocks, over the larger of the two.
long AlphaDifference(const Texture& a, const Texture& b) {
  long d = 0;
  for (int y = 0; y < std::max(a.Height(), b.Height()); ++y)
    for (int x = 0; x < std::max(a.Width(), b.Width()); ++x) {
      int pa = x < a.Width() && y < a.Height() ? At(a, x, y).A : 0;
      int pb = x < b.Width() && y < b.Height() ? At(b, x, y).A : 0;
      d += std::abs(pa - pb);
    }
  return d;
}

TEST_F(TextServiceTest, CharactersTheFontLacksAreSetInTheFallbackFaceOnly) {
  // The game's own face holds only the characters the game ships; the fallback holds GB2312.
  TextStyle own = Style;
  own.Font = BuiltFont("NotoSansCJKsc-Regular");
  std::shared_ptr<const FontData> fallback = BuiltFont("NotoSansCJKsc-Fallback");
  ASSERT_FALSE(own.Font->Bytes.empty() || fallback->Bytes.empty()) << "the game's fonts are not built";
  // A character from outside: common Chinese the game's texts happen not to use.
  std::string outside;
  {
    TextService probe;
    for (const char* c : {"裁", "粗", "鳏", "蹿", "颀", "媸"}) {
      // Without a fallback a lacking character is set as the missing-glyph box, which differs from
      // the character as the full face draws it.
      TextImage boxed = probe.Render(c, own, {200, 100}, 1);
      TextImage real = probe.Render(c, Style, {200, 100}, 1);
      if (boxed.Tex && real.Tex && AlphaDifference(*boxed.Tex, *real.Tex) > 20000) {
        outside = c;
        break;
      }
    }
  }
  ASSERT_FALSE(outside.empty()) << "every candidate is in the game's face";

  TextService withFallback;
  int loads = 0;
  withFallback.SetFallback([&] {
    ++loads;
    return fallback;
  });
  withFallback.Render("剑修", own, {400, 100}, 1);
  EXPECT_EQ(loads, 0) << "text the font covers never loads the fallback";

  for (const std::string& text : {outside, "剑" + outside + "修", "Lv" + outside + "9"}) {
    SCOPED_TRACE(text);
    // Laid out as wide as in the full face.
    EXPECT_NEAR(withFallback.Layout(text, own, 600).Size.X, Text.Layout(text, Style, 600).Size.X, 1.0f);
    TextImage mixed = withFallback.Render(text, own, {600, 100}, 1);
    TextImage full = Text.Render(text, Style, {600, 100}, 1);
    ASSERT_TRUE(mixed.Tex && full.Tex);
    // Drawn as the full face draws it. Latin set in one go is kerned by its shaping, which a line
    // cut into pieces of two faces places by the layout's measure instead: a pixel or two apart.
    if (text.front() != 'L') EXPECT_LT(AlphaDifference(*mixed.Tex, *full.Tex), 4000);
    else EXPECT_GT(Count(*mixed.Tex, [](Pixel p) { return p.A > 128; }), Count(*full.Tex, [](Pixel p) { return p.A > 128; }) * 9 / 10);
  }
  EXPECT_EQ(loads, 1) << "loaded once, on first need";
}

TEST_F(TextServiceTest, EmptyTextAndMissingFontGiveNothing) {
  EXPECT_FALSE(Text.Render("", Style, {100, 100}, 1).Tex);
  TextStyle noFont;
  EXPECT_TRUE(Text.Layout("剑", noFont, 100).Lines.empty());
  EXPECT_FALSE(Text.Render("剑", noFont, {100, 100}, 1).Tex);
}

TEST(TextServiceRuntimeTest, IsARuntimeServiceWithoutAWindow) {
  Runtime rt;
  TextService& text = rt.Service<TextService>();
  EXPECT_EQ(&text, &rt.Service<TextService>());
  TextStyle style;
  style.Font = render_test::CjkFont();
  EXPECT_TRUE(text.Render("修仙", style, {200, 60}, 1.5f).Tex);
}

}  // namespace
