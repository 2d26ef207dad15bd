// Best fit of a text element: the largest size from its minimum up to its own that fits its rect,
// wrapped or on single lines; the minimum when nothing fits; refitted when the text or rect changes.
#include <gtest/gtest.h>

#include "../render/TestFont.h"
#include "UiFixture.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

class TextFitTest : public UiTest {
 protected:
  Text* MakeText(Rect r, const std::string& text, bool wrap) {
    GameObject* o = MakeObject("Txt", Root, r);
    auto* t = o->AddComponent<Text>();
    t->Style.Font = render_test::CjkFont();
    t->Style.Size = 48;
    t->Style.Wrap = wrap;
    t->BestFit = true;
    t->MinSize = 20;
    t->SetText(text);
    return t;
  }
  // The block `t` needs when set at `size`.
  static Vec2 NeedAt(Text& t, int size) {
    int fitted = t.Style.Size;
    bool fit = t.BestFit;
    t.Style.Size = size;
    t.BestFit = false;
    Vec2 need = t.PreferredSize();
    t.Style.Size = fitted;
    t.BestFit = fit;
    return need;
  }
};

TEST_F(TextFitTest, ShrinksToTheLargestSizeThatFitsItsRect) {
  const std::string trial =
      "挑战天道试炼，成功后可延长寿元，挑战更强的敌人。\n试炼次数用尽后会身死道消，是否开始天道试炼？\n\n（剩余次数：2147483647次）";
  struct Row {
    const char* Name;
    Rect Box;
    std::string Text;
    bool Wrap;
    int Want;  // 0: some size below the maximum, found by the fit
  } rows[] = {
      {"short text keeps its size", {0, 0, 700, 300}, "提示", true, 48},
      {"a long question wraps smaller", {0, 0, 740, 340}, trial, true, 0},
      {"a long title on one line", {0, 0, 400, 110}, "天道试炼之身死道消再入轮回", false, 0},
      {"nothing fits: the minimum", {0, 0, 60, 30}, trial, true, 20},
  };
  for (const Row& r : rows) {
    Text* t = MakeText(r.Box, r.Text, r.Wrap);
    int size = t->FittedSize();
    if (r.Want) {
      EXPECT_EQ(size, r.Want) << r.Name;
    } else {
      EXPECT_LT(size, 48) << r.Name;
      EXPECT_GT(size, 20) << r.Name;
      Vec2 need = t->PreferredSize();
      EXPECT_LE(need.Y, r.Box.H + 0.5f) << r.Name;
      EXPECT_LE(need.X, r.Box.W + 0.5f) << r.Name;
      Vec2 bigger = NeedAt(*t, size + 1);
      EXPECT_TRUE(bigger.Y > r.Box.H + 0.5f || bigger.X > r.Box.W + 0.5f) << r.Name << ": one size up must not fit";
    }
    scene.DestroyImmediate(t->GetGameObject());
  }
}

TEST_F(TextFitTest, RefitsWhenTheTextOrTheRectChangesAndOnlyWhenAsked) {
  Text* t = MakeText({0, 0, 400, 110}, "提示", false);
  EXPECT_EQ(t->FittedSize(), 48);
  t->SetText("天道试炼之身死道消再入轮回");
  int shrunk = t->FittedSize();
  EXPECT_LT(shrunk, 48);
  t->Transform().SetSizeDelta({800, 110});
  EXPECT_GT(t->FittedSize(), shrunk) << "a wider rect gives room again";
  t->BestFit = false;
  EXPECT_EQ(t->FittedSize(), 48);
}

}  // namespace
}  // namespace ui_test
