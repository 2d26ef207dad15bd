// The scroll view's drag, elastic ends, inertia and clamping, and the recycling list on it: only the
// visible cells exist, scrolling re-renders the cells that come into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "UiFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"

namespace ui_test {
namespace {

// A vertical scroll view: viewport world y 0..1000 over the full width, content pinned to its top.
class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    View = MakeImage("Scroll", Root, 1, {0, 0, 1080, 1000});
    View->AddComponent<RectMask2D>();
    Scroll = View->AddComponent<ScrollRect>();
    Scroll->Horizontal = false;
    Content = scene.CreateObject("Content", View);
    Content->Transform().SetAnchors({0, 1}, {1, 1});
    Content->Transform().SetPivot({0.5f, 1});
    Content->Transform().SetSizeDelta({0, 3000});
    Scroll->Content = &Content->Transform();
    Frame();
  }
  float ContentY() const { return Content->Transform().AnchoredPosition().Y; }
  // Drags up (content follows upwards) by `pixels` in moves of `step` pixels, one per frame.
  void DragUp(float pixels, float step, bool release = true) {
    events.PushPointerDown(Px({500, 300}));
    Frame();
    for (float d = step; d <= pixels + 1e-3f; d += step) {
      events.PushPointerMove(Px({500, 300 + d}));
      Frame();
    }
    if (release) {
      events.PushPointerUp(Px({500, 300 + pixels}));
      Frame();
    }
  }
  GameObject* View;
  GameObject* Content;
  ScrollRect* Scroll;
};

TEST_F(ScrollTest, DragMovesTheContentWithThePointerFromWhereTheDragBegan) {
  DragUp(200, 10, false);
  // The drag begins at the first move that reaches 10 pixels; from there the content follows exactly.
  EXPECT_NEAR(ContentY(), 190, 1e-3f);
  EXPECT_TRUE(Scroll->IsDragging());
  events.PushPointerUp(Px({500, 500}));
  Frame();
  EXPECT_FALSE(Scroll->IsDragging());
}

TEST_F(ScrollTest, ElasticEndStretchesLessThanThePullAndSpringsBack) {
  events.PushPointerDown(Px({500, 800}));
  Frame();
  for (float d = 10; d <= 400; d += 10) {  // pulling down past the top
    events.PushPointerMove(Px({500, 800 - d}));
    Frame();
  }
  float stretched = ContentY();
  EXPECT_LT(stretched, -50);
  EXPECT_GT(stretched, -390) << "the rubber band gives less than the pull";
  events.PushPointerUp(Px({500, 400}));
  Frame();
  rt.Advance(1.0);
  EXPECT_NEAR(ContentY(), 0, 0.5f);
  EXPECT_EQ(Scroll->Velocity(), Vec2{});
}

TEST_F(ScrollTest, InertiaCarriesAFlingOnAndDiesDown) {
  DragUp(300, 50);  // 50 pixels a frame: 3000 units a second
  float atRelease = ContentY();
  float v0 = Scroll->Velocity().Y;
  EXPECT_GT(v0, 500);
  rt.Advance(0.25);
  EXPECT_GT(ContentY(), atRelease + 50) << "the content keeps moving after the release";
  EXPECT_LT(Scroll->Velocity().Y, v0);
  rt.Advance(8);
  EXPECT_EQ(Scroll->Velocity().Y, 0) << "and comes to rest";
  EXPECT_LE(ContentY(), 2000 + 0.5f) << "never past the bottom end once settled";
}

TEST_F(ScrollTest, ClampedMovementNeverLeavesTheEnds) {
  Scroll->Movement = ScrollRect::MovementType::Clamped;
  events.PushPointerDown(Px({500, 800}));
  Frame();
  for (float d = 10; d <= 300; d += 10) {
    events.PushPointerMove(Px({500, 800 - d}));
    Frame();
    EXPECT_GE(ContentY(), 0);
  }
  events.PushPointerUp(Px({500, 500}));
  Frame();
  Scroll->SetVerticalNormalizedPosition(0);  // the bottom end
  EXPECT_NEAR(ContentY(), 2000, 1e-3f);
  EXPECT_NEAR(Scroll->NormalizedPosition().Y, 0, 1e-5f);
}

// A list of 100 rows of 200 units in the 1000-unit view: five rows fit exactly.
class RecyclingListTest : public ScrollTest {
 protected:
  RecyclingListTest() {
    GameObject* cell = scene.CreateObject("Cell", Content);
    cell->Transform().SetAnchors({0, 1}, {1, 1});
    cell->Transform().SetSizeDelta({0, 200});
    cell->AddComponent<Image>()->SetColor(Tag(2));
    List = View->AddComponent<RecyclingList>();
    List->Cell = cell;
    List->SetItemCount([this] { return Count; });
    List->SetRenderCell([this](GameObject* c, int index) {
      Rendered.push_back(index);
      Shown[index] = c;
      EXPECT_TRUE(c->ActiveInHierarchy()) << "a cell is active when rendered";
    });
    List->Rebuild();
  }
  int Cells() const { return Content->ChildCount() - 1; }  // the template is a child too
  int ActiveCells() const {
    int n = 0;
    for (auto& c : Content->Children()) n += c->ActiveSelf() && c->Name == "Cell";
    return n;
  }
  // World y of the top edge of a shown cell.
  float TopOf(int index) {
    Vec2 corners[4];
    Shown.at(index)->Transform().GetWorldCorners(corners);
    return corners[1].Y;
  }
  int Count = 100;
  RecyclingList* List;
  std::vector<int> Rendered;
  std::map<int, GameObject*> Shown;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST_F(RecyclingListTest, OnlyVisibleCellsExist) {
  EXPECT_EQ(List->ShownIndices(), Range(0, 4));
  EXPECT_EQ(Rendered, Range(0, 4));
  EXPECT_EQ(Cells(), 5);
  EXPECT_EQ(ActiveCells(), 5);
  EXPECT_FALSE(List->Cell->ActiveSelf()) << "the template stays hidden";
  EXPECT_NEAR(Content->Transform().Size().Y, 20000, 1e-2f);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(TopOf(i), 1000 - 200.0f * i, 1e-3f);
  for (auto& c : Content->Children()) EXPECT_EQ(c->Name, "Cell") << "copies keep the template's name";
}

TEST_F(RecyclingListTest, ScrollingRendersTheCellsComingIntoViewAndReusesTheOthers) {
  Rendered.clear();
  Scroll->SetContentAnchoredPosition({0, 250});
  EXPECT_EQ(List->ShownIndices(), Range(1, 6));
  EXPECT_EQ(Rendered, (std::vector<int>{5, 6})) << "cells still in view are not rendered again";
  EXPECT_EQ(Cells(), 6);
  EXPECT_NEAR(TopOf(6), 1000 + 250 - 1200, 1e-3f);

  Rendered.clear();
  DragUp(1000, 20);  // and inertia afterwards
  rt.Advance(3);
  float offset = ContentY();
  int first = static_cast<int>(offset / 200);
  std::vector<int> shown = List->ShownIndices();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), first);
  EXPECT_EQ(shown.back(), std::min(99, static_cast<int>(std::ceil((offset + 1000) / 200)) - 1));
  EXPECT_TRUE(std::find(Rendered.begin(), Rendered.end(), shown.back()) != Rendered.end());
  EXPECT_LE(Cells(), 6) << "no more objects than one view needs";
  for (int i : shown) EXPECT_NEAR(TopOf(i), 1000 + offset - 200.0f * i, 1e-2f);
}

TEST_F(RecyclingListTest, ScrollToIndexRebuildAndRefresh) {
  List->ScrollToIndex(50);
  EXPECT_NEAR(ContentY(), 10000, 1e-2f);
  EXPECT_EQ(List->ShownIndices(), Range(50, 54));
  List->ScrollToIndex(99);
  EXPECT_NEAR(ContentY(), 19000, 1e-2f) << "as far as the content allows";
  EXPECT_EQ(List->ShownIndices(), Range(95, 99));

  Count = 3;
  Rendered.clear();
  List->Rebuild();
  EXPECT_NEAR(ContentY(), 0, 1e-2f) << "a shorter list brings the view back into range";
  EXPECT_EQ(List->ShownIndices(), Range(0, 2));
  EXPECT_EQ(Rendered, Range(0, 2));
  EXPECT_EQ(ActiveCells(), 3);
  Rendered.clear();
  List->Refresh();
  EXPECT_EQ(Rendered, Range(0, 2));
  Count = 0;
  List->Rebuild();
  EXPECT_EQ(ActiveCells(), 0);
}

TEST_F(RecyclingListTest, CellsCanSitSeveralToALine) {
  List->Cell->Transform().SetAnchors({0, 1}, {0, 1});
  List->Cell->Transform().SetSizeDelta({300, 200});
  List->PerLine = 3;
  List->Spacing = {30, 10};
  List->Padding = {20, 40};
  Count = 10;
  List->Rebuild();
  // Lines at 40, 250, 460, 670 from the top: all four lines (ten cells) fit in 1000 units.
  EXPECT_EQ(List->ShownIndices(), Range(0, 9));
  EXPECT_NEAR(Content->Transform().Size().Y, 40 + 4 * 200 + 3 * 10 + 40, 1e-3f);
  Vec2 corners[4];
  List->CellAt(5)->Transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[1].X, 20 + 2 * 330, 1e-3f);
  EXPECT_NEAR(corners[1].Y, 1000 - 250, 1e-3f);
}

}  // namespace
}  // namespace ui_test
