// Rect layout maths: sizes under anchors, pivots, positions, rotation and scale.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "support/Approx.h"

using namespace engine;
using testing_support::Near;

namespace {

// Lays out a child rect under a parent and compares its size, position and corners with figures
// worked out by hand. The table test builds a new runtime for each row, applies the row's anchors,
// pivot, position and size delta to the child, then reads the results back. The second test keeps
// one pair of objects and changes it step by step, so its later checks depend on the earlier
// settings.
struct LayoutCase {
  const char* Name;
  Vec2 AnchorMin, AnchorMax, Pivot, Pos, SizeDelta;
  Vec2 ExpectSize, ExpectBottomLeft, ExpectTopRight;
};

TEST(RectTransformTest, CornersUnderAnchorsAndPivot) {
  // Parent: 1000 × 500, pivot at its centre, placed at the world origin.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {-50, -25}, {50, 25}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {-490, -230}, {-390, -180}},
      {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1000, 500}, {-500, -250}, {500, 250}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}, {900, 460}, {-450, -230}, {450, 230}},
      {"top stretch, pivot top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {1000, 80}, {-500, 160}, {500, 240}},
      {"right anchor, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {60, 60}, {60, 60}, {-65 + 500, -30}, {495, 30}},
  };
  // Size is the anchor span times the parent's size, plus the size delta. For "top stretch, pivot
  // top" that is 1 × 1000 + 0 by 0 × 500 + 80. The anchors lie on the parent's top edge at y =
  // 250, the position moves the pivot down 10 to 240, and with the pivot on the child's top edge
  // the rect spans 160 to 240.
  for (const auto& c : cases) {
    Runtime rt;
    GameObject* parent = rt.GetScene().CreateObject("P");
    parent->Transform().SetSizeDelta({1000, 500});
    GameObject* child = rt.GetScene().CreateObject("C", parent);
    auto& t = child->Transform();
    t.SetAnchors(c.AnchorMin, c.AnchorMax);
    t.SetPivot(c.Pivot);
    t.SetAnchoredPosition(c.Pos);
    t.SetSizeDelta(c.SizeDelta);
    Vec2 corners[4];
    t.GetWorldCorners(corners);
    EXPECT_TRUE(Near(t.Size(), c.ExpectSize)) << c.Name;
    // Corner 0 is the bottom left and corner 2 the one diagonally opposite, so these two fix an
    // unrotated rect.
    EXPECT_TRUE(Near(corners[0], c.ExpectBottomLeft)) << c.Name;
    EXPECT_TRUE(Near(corners[2], c.ExpectTopRight)) << c.Name;
  }
}

TEST(RectTransformTest, RotationScaleAndNesting) {
  Runtime rt;
  GameObject* parent = rt.GetScene().CreateObject("P");
  parent->Transform().SetSizeDelta({200, 200});
  parent->Transform().SetAnchoredPosition({300, 400});
  parent->Transform().SetRotation(90);
  parent->Transform().SetLocalScale({2, 2});
  GameObject* child = rt.GetScene().CreateObject("C", parent);
  child->Transform().SetAnchoredPosition({10, 0});
  child->Transform().SetSizeDelta({20, 10});
  // (10, 0) scaled by 2 and turned a quarter counter-clockwise lands 20 above the parent.
  EXPECT_TRUE(Near(child->Transform().Position(), {300, 420}));
  Vec2 corners[4];
  child->Transform().GetWorldCorners(corners);
  EXPECT_TRUE(Near(corners[0], {310, 400}));  // local (−10, −5) → scaled (−20, −10) → rotated (10, −20)
  // The child's pivot is the origin of its local space, so its own world position must map back to
  // zero.
  EXPECT_TRUE(Near(child->Transform().WorldToLocal({300, 420}), {0, 0}));

  // The target is given in world units, so the parent's offset, turn and scale must all be undone
  // to find the local position.
  child->Transform().SetPosition({0, 0});
  EXPECT_TRUE(Near(child->Transform().Position(), {0, 0}));
  parent->Transform().SetSizeDelta({400, 400});
  child->Transform().SetAnchors({0, 0}, {1, 1});
  child->Transform().SetSizeDelta({0, 0});
  // The size is in local units: the parent's scale of 2 does not enter it, so the full stretch
  // gives 400 and not 800.
  EXPECT_TRUE(Near(child->Transform().Size(), {400, 400})) << "cached size must follow the parent's change";
}

}  // namespace
