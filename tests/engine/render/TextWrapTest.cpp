// Line breaking and rich text with exact, made-up metrics: an ideograph is one em wide, any other
// character half an em, so every expected line can be worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/TextWrap.h"

using namespace engine;

namespace {

// Feeds marked-up text through ParseRichText and then WrapText, and checks the lines, runs and
// sizes that come out. The Wrap helper joins the two calls and supplies these metrics, whose
// widths grow in plain steps with the font size. Describe flattens a layout to one string, so the
// table test compares only where lines and runs break. The later tests read the runs directly for
// colour, size, weight and position, and the last one stops after parsing.
class FixedMetrics final : public TextMetrics {
 public:
  float Width(const std::string& utf8, int size, bool bold) override {
    float w = 0;
    // Parsing splits the bytes into characters, so a three-byte ideograph is counted once: at size
    // 20 it adds 20, a Latin letter 10.
    for (const StyledChar& c : ParseRichText(utf8, {Color::White(), size, bold}, false))
      w += text_wrap::IsCjk(c.Code) ? size : size / 2.0f;
    return w;
  }
  float LineHeight(int size) override { return size * 1.25f; }
};

// Lines joined by '/', runs inside a line by '|'.
std::string Describe(const TextLayout& layout) {
  std::string out;
  // A line without runs adds nothing between its slashes, which is how an empty line shows up as
  // "//".
  for (size_t i = 0; i < layout.Lines.size(); ++i) {
    if (i) out += '/';
    for (size_t r = 0; r < layout.Lines[i].Runs.size(); ++r) {
      if (r) out += '|';
      out += layout.Lines[i].Runs[r].Utf8;
    }
  }
  return out;
}

// The size is both the base style of the text and the size given to WrapText. A width of 0 turns
// wrapping off.
TextLayout Wrap(const std::string& text, float width, int size = 20, float lineSpacing = 1.0f) {
  FixedMetrics metrics;
  return WrapText(ParseRichText(text, {Color::White(), size, false}, true), width, lineSpacing, size, metrics);
}

constexpr Color TagRed{1, 0, 0, 1};
constexpr Color White{1, 1, 1, 1};

TEST(TextWrapTest, BreaksLines) {
  struct Case {
    const char* Name;
    const char* Text;
    float Width;
    const char* Expect;
  };
  // Size 20: five ideographs or ten Latin characters fill a 100-unit line.
  const Case cases[] = {
      {"ideographs break anywhere", "一二三四五六七", 100, "一二三四五/六七"},
      {"exact fit stays on one line", "一二三四五", 100, "一二三四五"},
      {"closing comma pulls its character down", "一二三四五，六", 100, "一二三四/五，六"},
      {"full stop and closing quote", "一二三四五」。六", 100, "一二三四/五」。六"},
      {"opening bracket never ends a line", "一二三四「五」", 100, "一二三四/「五」"},
      {"tags take no width", "<color=#FF0000>一二三</color>四五六七", 100, "一二三|四五/六七"},
      {"colour survives the wrap", "一二三<color=#FF0000>四五六七</color>八", 100, "一二三|四五/六七|八"},
      {"explicit breaks", "一二\n三", 100, "一二/三"},
      {"empty line between breaks", "一\n\n二", 100, "一//二"},
      {"break after a full line", "一二三四五\n六", 100, "一二三四五/六"},
      {"Latin words break at spaces", "hello world foo", 100, "hello/world foo"},
      {"spaces at a wrap vanish", "abcdefghij   klm", 100, "abcdefghij/klm"},
      {"long Latin word breaks by character", "abcdefghijklmnopqrstuvwxyz", 100, "abcdefghij/klmnopqrst/uvwxyz"},
      {"word after CJK moves whole", "一二三四sword", 100, "一二三四/sword"},
      {"CJK after a word breaks between", "ab一二三四五", 100, "ab一二三四/五"},
      {"no wrapping without a width", "一二三四五六七", 0, "一二三四五六七"},
      {"unknown tag is text", "<i>一</i>", 0, "<i>一</i>"},
      {"stray closing tag is text", "一</b>", 0, "一</b>"},
      {"bad colour is text", "<color=#12>一", 0, "<color=#12>一"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(Wrap(c.Text, c.Width)), c.Expect) << c.Name;
}

TEST(TextWrapTest, RunsKeepStylesAndPositions) {
  // The first three ideographs take 60 units, so the red run starts there and has room for two
  // more. The other two go to line two, and 八 follows them at 40.
  const TextLayout layout = Wrap("一二三<color=#FF0000>四五六七</color>八", 100);
  ASSERT_EQ(layout.Lines.size(), 2u);
  const TextLine& first = layout.Lines[0];
  ASSERT_EQ(first.Runs.size(), 2u);
  EXPECT_EQ(first.Runs[0].RunColor, White);
  EXPECT_EQ(first.Runs[1].RunColor, TagRed);
  EXPECT_FLOAT_EQ(first.Runs[1].X, 60);
  EXPECT_FLOAT_EQ(first.Runs[1].Width, 40);
  EXPECT_FLOAT_EQ(first.Width, 100);
  const TextLine& second = layout.Lines[1];
  EXPECT_EQ(second.Runs[0].RunColor, TagRed) << "the colour goes on after the break";
  EXPECT_FLOAT_EQ(second.Runs[1].X, 40);
  EXPECT_FLOAT_EQ(layout.Size.X, 100);
  EXPECT_FLOAT_EQ(layout.Size.Y, 2 * 25);
}

TEST(TextWrapTest, NestedTagsSizesAndAlpha) {
  // With width 0 only the \n breaks a line, so all four styles stay on the first one.
  const TextLayout layout =
      Wrap("<b>一<color=#0000FF80>二<size=40>三</size></color></b>四\n五", 0, 20, 1.5f);
  ASSERT_EQ(layout.Lines.size(), 2u);
  const auto& runs = layout.Lines[0].Runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_TRUE(runs[0].Bold);
  EXPECT_EQ(runs[0].RunColor, White);
  EXPECT_TRUE(runs[1].Bold);
  // The last two of eight hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(runs[1].RunColor, (Color{0, 0, 1, 128 / 255.0f}));
  EXPECT_EQ(runs[2].Size, 40);
  EXPECT_FLOAT_EQ(runs[2].Width, 40);
  EXPECT_EQ(runs[3].Size, 20);
  EXPECT_FALSE(runs[3].Bold);
  EXPECT_EQ(runs[3].RunColor, White);
  // The first line is as tall as its largest run; lines are 1.5 line heights apart, the last counts once.
  EXPECT_FLOAT_EQ(layout.Lines[0].Height, 50);
  EXPECT_FLOAT_EQ(layout.Size.Y, 50 * 1.5f + 25);
  EXPECT_FLOAT_EQ(layout.Size.X, 20 + 20 + 40 + 20);
}

TEST(TextWrapTest, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because "\xffb" would be read as one hex escape, 'b' being a hex digit.
  const auto chars = ParseRichText(std::string("a\xff") + "b", {}, true);
  ASSERT_EQ(chars.size(), 3u);
  EXPECT_EQ(chars[1].Code, 0xFFFDu);
  EXPECT_EQ(chars[1].Utf8, "\xEF\xBF\xBD");
}

}  // namespace
