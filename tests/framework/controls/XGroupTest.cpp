// The list renderer: items made only when the list grows past its largest size, hidden and shown
// again, every shown item rendered on every refresh; adopted lists cannot grow.
#include <gtest/gtest.h>

#include "framework/FwFixture.h"
#include "framework/controls/XControls.h"
#include "framework/controls/XGroup.h"
#include "framework/ui/FUniversalPanel.h"

namespace fwtest {
namespace {

// The fixture builds a small prefab whose Content holds a Head and an Item, the template from
// which groups copy their items. A group is set up either from a template and a starting count,
// after which it can make more items, or from a parent object whose active panels it adopts, after
// which it cannot. Refresh then decides how many items are shown and hands each shown one to the
// render callback. Recorder supplies a callback that logs these calls in Rendered, which tests
// clear between refreshes to look at one pass alone.
class XGroupTest : public FrameworkTest {
 protected:
  XGroupTest() {
    Write("UIPanel/List.prefab", R"({"name": "List", "children": [
      {"name": "Content", "children": [
        {"name": "Head"},
        {"name": "Item", "components": [{"type": "FUniversalPanel", "key": "S_"}],
         "children": [{"name": "S_Name", "components": [{"type": "XImage"}]}]}]}]})");
    Screen = World().Instantiate(*Assets.LoadLayout("UIPanel/List"), nullptr);
    Content = Screen->Find("Content");
    Template = Content->Find("Item")->GetComponent<FUniversalPanel>();
  }
  // Records (index, item) of every render call.
  XGroup<FUniversalPanel>::RenderCallBack Recorder() {
    // The check inside requires an item to be switched on before it is rendered, so a group that
    // rendered first and showed afterwards would fail here.
    return [this](int index, FUniversalPanel* item) {
      EXPECT_TRUE(item->GetGameObject()->ActiveSelf()) << "rendered while hidden";
      Rendered.emplace_back(index, item);
    };
  }
  // Here made is the number of items created so far, not Count. After three items and Refresh(1),
  // Count is 1, but indexes 1 and 2 still give the hidden items.
  std::vector<bool> Shown(const XGroup<FUniversalPanel>& g, int made) {
    std::vector<bool> out;
    for (int i = 0; i < made; ++i) out.push_back(g[i]->GetGameObject()->ActiveSelf());
    return out;
  }

  engine::GameObject* Screen = nullptr;
  engine::GameObject* Content = nullptr;
  FUniversalPanel* Template = nullptr;
  std::vector<std::pair<int, FUniversalPanel*>> Rendered;
};

TEST_F(XGroupTest, InitWithNoItemsMakesNoneAndHidesTheTemplate) {
  XGroup<FUniversalPanel> group;
  group.Init(Template, Recorder(), 0);
  EXPECT_FALSE(Template->GetGameObject()->ActiveSelf());
  // Head and the template itself; no copy has been added.
  EXPECT_EQ(Content->ChildCount(), 2);
  EXPECT_EQ(group.Count, 0);
  EXPECT_TRUE(Rendered.empty());
  EXPECT_EQ(group.IndexOf(Template), -1);  // the template is not an item
}

TEST_F(XGroupTest, RefreshGrowsOnceThenHidesAndReusesItems) {
  XGroup<FUniversalPanel> group;
  group.Init(Template, Recorder(), 0);

  group.Refresh(3);
  EXPECT_EQ(Content->ChildCount(), 5);  // Head, template, three copies after them
  EXPECT_EQ(Shown(group, 3), (std::vector<bool>{true, true, true}));
  for (int i = 0; i < 3; ++i) {
    // Head has sibling index 0 and the template 1, so copy i sits at 2 + i.
    EXPECT_EQ(group[i]->GetGameObject()->SiblingIndex(), 2 + i);
    EXPECT_EQ(Rendered[i], std::make_pair(i, group[i]));
    // Each copy's index reaches its own elements.
    EXPECT_EQ(group[i]->GetFObject("S_Name")->Parent(), group[i]->GetGameObject());
  }
  // Kept to show further down that growing back to two brings out this same object and not a new
  // copy.
  FUniversalPanel* second = group[1];

  Rendered.clear();
  group.Refresh(1);
  EXPECT_EQ(Shown(group, 3), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Rendered.size(), 1u);
  EXPECT_EQ(group.Count, 1);

  Rendered.clear();
  // Two is more than the current Count of 1 but not more than the three items already made, so
  // item 1 is shown again and nothing is copied.
  group.Refresh(2);
  EXPECT_EQ(Content->ChildCount(), 5);  // nothing new
  EXPECT_EQ(Shown(group, 3), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Rendered, (std::vector<std::pair<int, FUniversalPanel*>>{{0, group[0]}, {1, second}}));
  EXPECT_EQ(group[1], second);
  EXPECT_FALSE(Template->GetGameObject()->ActiveSelf());
  EXPECT_EQ(Logs.Errors(), 0);
}

TEST_F(XGroupTest, ANewRenderFunctionReplacesTheOldOneAndNoneStillShows) {
  XGroup<FUniversalPanel> group;
  // A null callback is accepted: both items are made and shown, and none is rendered.
  group.Init(Template, nullptr, 2);
  EXPECT_EQ(Shown(group, 2), (std::vector<bool>{true, true}));
  group.Refresh(2, Recorder());
  EXPECT_EQ(Rendered.size(), 2u);
  int other = 0;
  group.SetRender([&other](int, FUniversalPanel*) { ++other; });
  group.Refresh(1);
  EXPECT_EQ(other, 1);
  // Still 2 from the earlier refresh: SetRender replaced the recorder, so the last pass went to
  // the new function alone.
  EXPECT_EQ(Rendered.size(), 2u);
}

TEST_F(XGroupTest, IndexOfAnswersOnlyForItsOwnItems) {
  XGroup<FUniversalPanel> mine, theirs;
  EXPECT_EQ(mine.IndexOf(Template), -1);  // before Init: no list yet
  mine.Init(Template, nullptr, 2);
  // Both groups copy the same template, so their items look alike and only membership in a group's
  // own list tells them apart.
  theirs.Init(Template, nullptr, 1);
  EXPECT_EQ(mine.IndexOf(mine[1]), 1);
  EXPECT_EQ(mine.IndexOf(theirs[0]), -1);
}

TEST_F(XGroupTest, AdoptedItemsAreTheActiveOnesAndCannotGrow) {
  Write("UIPanel/Grid.prefab", R"({"name": "Grid", "children": [
      {"name": "A", "components": [{"type": "FUniversalPanel", "key": "S_"}]},
      {"name": "B", "active": false, "components": [{"type": "FUniversalPanel", "key": "S_"}]},
      {"name": "C", "components": [{"type": "FUniversalPanel", "key": "S_"}],
       "children": [{"name": "D", "components": [{"type": "FUniversalPanel", "key": "S_"}]}]}]})");
  engine::GameObject* grid = World().Instantiate(*Assets.LoadLayout("UIPanel/Grid"), nullptr);
  XGroup<FUniversalPanel> group;
  // Adoption takes the active panels and skips B. It also reaches below the direct children: D
  // sits inside C and still becomes an item of its own, after C.
  group.Init(grid, true);
  ASSERT_EQ(group.Count, 3);
  EXPECT_EQ(group[0]->GetGameObject()->Name, "A");
  EXPECT_EQ(group[1]->GetGameObject()->Name, "C");
  EXPECT_EQ(group[2]->GetGameObject()->Name, "D");

  group.Refresh(2, Recorder());
  EXPECT_FALSE(group[2]->GetGameObject()->ActiveSelf());
  // EXPECT_THROW checks only the type of the exception; catching it here lets the message be
  // compared as well.
  try {
    // Three items exist, so indexes 0 to 2 are handled first, which shows D again, and the failure
    // comes at index 3, where a new item would be needed.
    group.Refresh(4);
    FAIL() << "grew without a template";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "T obj is null");
  }
  // What was handled before the failure stands.
  EXPECT_TRUE(group[2]->GetGameObject()->ActiveSelf());
  // A, B and C; D is a child of C and is not counted here.
  EXPECT_EQ(grid->ChildCount(), 3);
}

TEST_F(XGroupTest, ADestroyedTemplateCannotMakeItems) {
  XGroup<FUniversalPanel> group;
  group.Init(Template, nullptr, 1);
  World().DestroyImmediate(Template->GetGameObject());
  group.Refresh(1);  // the existing item is enough
  // Growing past the one existing item needs the template, and a destroyed one fails with the same
  // exception type as a missing one.
  EXPECT_THROW(group.Refresh(2), std::runtime_error);
  // Indexing is checked against the items made, so a bad index throws.
  EXPECT_THROW(group[5], std::out_of_range);
}

}  // namespace
}  // namespace fwtest
