// The canvas scaler's match rule, the canvas camera, drawing order across canvases, group alpha and
// clip masks.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "support/Approx.h"

namespace ui_test {
namespace {

using testing_support::Near;

// Builds small canvas trees under the fixture's root and checks what layout, the canvas camera,
// drawing and hit tests make of them. Expected results sit in tables whose rows either change one
// tree in place or build a subtree and destroy it, so that no row sees the objects of another. A
// change of screen size or match value is followed by Frame() before the scale is read, since the
// canvas picks it up during layout. Drawing is observed through recorded draw calls and the ids of
// the images in back-to-front order.
struct ScalerCase {
  int Width, Height;
  float Match, Scale;
};

// The scale is (width / 1080)^(1 - match) * (height / 1920)^match. At 1080x2400 and match 0.5 that
// is 1 * sqrt(1.25) = 1.118034; a plain average of the two ratios would give 1.125.
TEST_F(UiTest, ScalerMatchesWidthHeightOrBetweenInLogSpace) {
  const ScalerCase cases[] = {
      {1080, 1920, 0.0f, 1.0f},    {1080, 1920, 1.0f, 1.0f},    {540, 960, 0.5f, 0.5f},
      {1080, 2400, 0.0f, 1.0f},    {1080, 2400, 1.0f, 1.25f},   {1080, 2400, 0.5f, 1.118034f},
      {1440, 2560, 0.5f, 1.33333f}, {720, 1600, 0.0f, 0.666667f}, {720, 1600, 1.0f, 0.833333f},
      {720, 1600, 0.25f, 0.704914f}, {1920, 1080, 1.0f, 0.5625f}, {1920, 1080, 0.0f, 1.777778f},
  };
  auto* scaler = Root->GetComponent<CanvasScaler>();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " m=" + std::to_string(c.Match));
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor({float(c.Width), float(c.Height)}, {1080, 1920}, c.Match), c.Scale, 1e-4f);
    // The root canvas follows the screen every layout phase.
    screen.SetSize(c.Width, c.Height);
    scaler->MatchWidthOrHeight = c.Match;
    Frame();
    EXPECT_NEAR(RootCanvas->ScaleFactor(), c.Scale, 1e-4f);
    // The canvas measures the screen in its own units: 1080x2400 at scale 1.25 is 864 by 1920.
    Vec2 size{c.Width / c.Scale, c.Height / c.Scale};
    EXPECT_TRUE(Near(Root->Transform().Size(), size, 0.05f));
    Vec2 corners[4];
    Root->Transform().GetWorldCorners(corners);
    EXPECT_TRUE(Near(corners[0], {0, 0}, 0.05f)) << "the canvas starts at the world origin";
    EXPECT_TRUE(Near(corners[2], size, 0.05f));
    // The camera: the canvas' top-right corner is the screen's top-right pixel, and back.
    CanvasCamera cam = RootCanvas->Camera();
    // World y grows upward and screen y downward, so the top of the canvas is pixel row 0 and the
    // world origin sits at the full screen height.
    EXPECT_TRUE(Near(cam.WorldToScreen(size), {float(c.Width), 0}, 0.05f));
    EXPECT_TRUE(Near(cam.WorldToScreen({0, 0}), {0, float(c.Height)}, 0.05f));
    EXPECT_TRUE(Near(cam.ScreenToWorld(cam.WorldToScreen({123, 456})), {123, 456}, 0.01f));
  }
}

TEST_F(UiTest, ScreenPointsReachElementsThroughTheCamera) {
  screen.SetSize(540, 960);  // scale 0.5
  Frame();
  GameObject* box = MakeObject("Box", Root, {100, 200, 300, 100});
  box->Transform().SetPivot({0.5f, 0.5f});
  box->Transform().SetAnchoredPosition({250, 250});  // centre at world (250, 250)
  // World (250, 250) is pixel (125, 960 − 125).
  EXPECT_TRUE(Near(ScreenToLocal(box->Transform(), {125, 835}), {0, 0}));
  // The box is 300 units wide, so its half width of 150 is 75 pixels at scale 0.5: 74 pixels from
  // the centre is inside and 76 is outside.
  EXPECT_TRUE(RectContainsScreenPoint(box->Transform(), {125 + 74, 835}));
  EXPECT_FALSE(RectContainsScreenPoint(box->Transform(), {125 + 76, 835}));
}

// Root (order 0): A[1], C1 → [2], B[3], C2 → [4], N (plain nested canvas) → [6], N/C3 → [5], Z[7].
struct OrderCase {
  // Sorting orders given to the three overriding canvases; Expected lists image ids from the first
  // drawn to the last.
  int C1, C2, C3;
  std::vector<int> Expected;
};

class DrawOrderTest : public UiTest {
 protected:
  // Siblings are made in the order they should draw, so the creation order here is part of what
  // the tests expect.
  DrawOrderTest() {
    A = MakeImage("A", Root, 1);
    C1 = MakeCanvas(MakeObject("C1", Root), true, 0);
    MakeImage("Img2", C1->GetGameObject(), 2);
    MakeImage("B", Root, 3);
    C2 = MakeCanvas(MakeObject("C2", Root), true, 0);
    MakeImage("Img4", C2->GetGameObject(), 4);
    GameObject* n = MakeObject("N", Root);
    // The order of 50 must have no effect, because this canvas does not override sorting and draws
    // as part of the root.
    MakeCanvas(n, false, 50);
    MakeImage("Img6", n, 6);
    // Nested inside N, yet it overrides sorting, so it is sorted against the root as a whole and
    // not drawn within N.
    C3 = MakeCanvas(MakeObject("C3", n), true, 0);
    MakeImage("Img5", C3->GetGameObject(), 5);
    Z = MakeImage("Z", Root, 7);
  }
  GameObject *A, *Z;
  Canvas *C1, *C2, *C3;
};

TEST_F(DrawOrderTest, OverridingCanvasesDrawBySortingOrderTiesInHierarchyOrder) {
  const OrderCase cases[] = {
      {5, 5, -1, {5, 1, 3, 6, 7, 2, 4}},
      {0, 0, 0, {1, 3, 6, 7, 2, 4, 5}},
      {-2, -3, 1, {4, 2, 1, 3, 6, 7, 5}},
      {1, 0, 0, {1, 3, 6, 7, 4, 5, 2}},
  };
  // In the first row C3 at -1 draws before the root's 1, 3, 6, 7, then C1 and C2 tie at 5 and keep
  // their hierarchy order. In the last row C2 and C3 tie with the root at 0, and the root goes
  // first.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.C1) + "," + std::to_string(c.C2) + "," + std::to_string(c.C3));
    C1->SortingOrder = c.C1;
    C2->SortingOrder = c.C2;
    C3->SortingOrder = c.C3;
    EXPECT_EQ(DrawnIds(), c.Expected);
  }
}

TEST_F(DrawOrderTest, NonOverridingCanvasBelongsToItsParentAndLastSiblingDrawsOnTop) {
  C1->OverrideSorting = false;
  C1->SortingOrder = 99;  // ignored without the override
  C2->SortingOrder = C3->SortingOrder = 1;
  EXPECT_EQ(DrawnIds(), (std::vector<int>{1, 2, 3, 6, 7, 4, 5}));
  // Moves image 1 behind its siblings in the list and so on top of 7, but still below 4 and 5,
  // whose canvases sort at 1.
  A->SetAsLastSibling();
  EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 6, 7, 1, 4, 5}));
  // An inactive object drops out altogether, so 7 is missing from the next list, unlike the
  // content of a disabled canvas.
  Z->SetActive(false);
  C2->SetEnabled(false);  // its subtree falls back into the root canvas, in place
  EXPECT_EQ(DrawnIds(), (std::vector<int>{2, 3, 4, 6, 1, 5}));
}

struct AlphaCase {
  float Outer, Inner;
  // The first flag cuts the product off at the inner group, so 0.5 and 0.8 give 0.8. The second
  // puts an overriding canvas between the groups, which must not break the product.
  bool InnerIgnoresParents, CanvasBetween;
  float ImageAlpha, Drawn;  // Drawn < 0: nothing drawn
};

TEST_F(UiTest, GroupAlphaMultipliesThroughNestedGroups) {
  const AlphaCase cases[] = {
      {1, 1, false, false, 1, 1},         {0.5f, 0.5f, false, false, 1, 0.25f},
      {0.5f, 0.5f, false, false, 0.5f, 0.125f}, {0.5f, 0.8f, true, false, 1, 0.8f},
      {0, 1, false, false, 1, -1},        {0, 0.6f, true, false, 1, 0.6f},
      {0.5f, 0.5f, false, true, 1, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Outer) + " " + std::to_string(c.Inner) + (c.InnerIgnoresParents ? " ignore" : "") +
                 (c.CanvasBetween ? " canvas" : ""));
    GameObject* outer = MakeObject("Outer", Root);
    outer->AddComponent<CanvasGroup>()->Alpha = c.Outer;
    GameObject* mid = outer;
    // The assignment inside the call also makes the new canvas object the parent of the inner
    // group.
    if (c.CanvasBetween) MakeCanvas(mid = MakeObject("Sub", outer), true, 3);
    GameObject* inner = MakeObject("Inner", mid);
    auto* g = inner->AddComponent<CanvasGroup>();
    g->Alpha = c.Inner;
    g->IgnoreParentGroups = c.InnerIgnoresParents;
    MakeImage("Img", inner, 9)->GetComponent<Image>()->SetAlpha(c.ImageAlpha);
    RecordingContext ctx;
    DrawCanvases(scene, ctx);
    // An outer alpha of 0 must leave no draw call at all, not one with transparent vertices.
    if (c.Drawn < 0) {
      EXPECT_TRUE(ctx.Draws.empty());
    } else {
      ASSERT_EQ(ctx.Draws.size(), 1u);
      EXPECT_NEAR(ctx.Draws[0].Vertices[0].Col.A, c.Drawn, 1e-5f);
    }
    // Destroyed at once so that the next row's drawing holds only its own image.
    scene.DestroyImmediate(outer);
  }
}

TEST_F(UiTest, ClipMaskClipsItsSubtreeForDrawingAndHits) {
  GameObject* mask = MakeObject("Mask", Root, {100, 100, 200, 200});
  mask->AddComponent<RectMask2D>();
  MakeImage("Inside", mask, 1, {150, 150, 300, 300});  // world 250..550, half outside the mask
  GameObject* inner = MakeObject("InnerMask", mask, {0, 0, 50, 50});
  inner->AddComponent<RectMask2D>();
  MakeImage("Deep", inner, 2);
  MakeImage("After", Root, 3, {0, 0, 1000, 1000});

  RecordingContext ctx;
  DrawCanvases(scene, ctx);
  // Each mask pushes its clip before its children draw and pops it after them. Both pops come
  // before the last draw, so the sibling after the mask is not clipped.
  EXPECT_EQ(ctx.Events, (std::vector<std::string>{"push 100,100,200,200", "draw", "push 100,100,50,50", "draw",
                                                  "pop", "pop", "draw"}));
  EXPECT_EQ(ctx.Draws[1].ClipDepth, 2);
  EXPECT_EQ(ctx.Draws[2].ClipDepth, 0);
  // The topmost hit comes first. The point lies within the mask's 100..300 and the image's
  // 250..550, but outside the inner mask's 100..150, so Deep is absent.
  EXPECT_EQ(HitNames({260, 260}), (std::vector<std::string>{"After", "Inside"}));
  EXPECT_EQ(HitNames({400, 400}), (std::vector<std::string>{"After"})) << "the part outside the mask is not hit";
}

}  // namespace
}  // namespace ui_test
