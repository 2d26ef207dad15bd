// The safe-area rule and the mask fit.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "framework/FwFixture.h"
#include "framework/layout/AutoFitMask.h"
#include "framework/layout/SafeAreaAdapter.h"
#include "support/Approx.h"

namespace fwtest {
namespace {

class LayoutHelpersTest : public FrameworkTest {
 protected:
  // A full-screen panel under a root canvas fitted to the display.
  engine::GameObject* Panel() {
    engine::GameObject* root = World().CreateObject("Root");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>()->MatchWidthOrHeight = 0;
    engine::GameObject* panel = World().CreateObject("Panel", root);
    panel->Transform().SetAnchors({0, 0}, {1, 1});
    panel->Transform().SetSizeDelta({0, 0});
    return panel;
  }
  static float Edge(const engine::RectTransform& rt, int corner, bool y) {
    engine::Vec2 c[4];
    rt.GetWorldCorners(c);
    return y ? c[corner].Y : c[corner].X;
  }
};

TEST_F(LayoutHelpersTest, TheTopEdgeDropsByTheBandAboveTheSafeAreaInScreenPixels) {
  struct Case {
    int W, H;
    float SafeY, SafeH;
    float PivotY;
    float DropPixels;
  };
  const Case cases[] = {
      {1080, 2400, 50, 2300, 0.5f, 50},  // a notch above and a gesture bar below, alike
      {1080, 2400, 0, 2300, 0.5f, 100},  // a notch only: all of it is kept clear, not half
      {1080, 2400, 100, 2300, 0.5f, 0},  // a bar below only: the top stays
      {1080, 2400, 50, 2300, 0.0f, 50},  // the pivot does not matter
      {540, 1200, 25, 1150, 1.0f, 25},   // half the pixels: the canvas is scaled by 0.5
      {1080, 1920, 0, 1920, 0.5f, 0},    // no unsafe band
      {2400, 1080, 0, 980, 0.5f, 0},     // landscape is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " safe " + std::to_string(c.SafeH));
    World().Clear();
    Display.SetSize(c.W, c.H);
    Display.SafeArea = {0, c.SafeY, static_cast<float>(c.W), c.SafeH};
    engine::GameObject* panel = Panel();
    panel->Transform().SetPivot({0.5f, c.PivotY});
    engine::RectTransform& rt = panel->Transform();
    float scale = engine::CanvasOf(*panel)->ScaleFactor();
    float top = Edge(rt, 1, true), bottom = Edge(rt, 0, true), left = Edge(rt, 0, false);
    SafeAreaAdapter::Adapt(rt);
    EXPECT_NEAR((top - Edge(rt, 1, true)) * scale, c.DropPixels, 1e-3);
    EXPECT_NEAR(Edge(rt, 0, true), bottom, 1e-3);
    EXPECT_NEAR(Edge(rt, 0, false), left, 1e-3);
  }
}

TEST_F(LayoutHelpersTest, TheComponentAdaptsItsOwnRectOnceBeforeItsFirstFrameIsDrawn) {
  Display.SetSize(1080, 2400);
  Display.SafeArea = {0, 50, 1080, 2300};
  engine::GameObject* panel = Panel();
  float top = Edge(panel->Transform(), 1, true);
  panel->AddComponent<SafeAreaAdapter>();
  Frame();
  EXPECT_NEAR(top - Edge(panel->Transform(), 1, true), 50, 1e-3) << "adapted in the frame it appeared in";
  Frame();
  Frame();
  EXPECT_NEAR(top - Edge(panel->Transform(), 1, true), 50, 1e-3) << "and only once";
}

TEST_F(LayoutHelpersTest, AMaskScalesItselfToItsOwnSize) {
  engine::GameObject* mask = World().CreateObject("Mask");
  mask->Transform().SetSizeDelta({240, 60});
  mask->AddComponent<AutoFitMask>();
  Frame();
  EXPECT_TRUE(testing_support::Near(mask->Transform().LocalScale(), {240, 60}));
}

}  // namespace
}  // namespace fwtest
