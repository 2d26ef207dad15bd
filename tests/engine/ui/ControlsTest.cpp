// Buttons, toggles and their exclusive group, sliders: when they act, what they report, their tint.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace ui_test {
namespace {

// Simulated taps and direct calls drive buttons, toggles and sliders, and callback counts, report
// order and tints are compared with expected values. The button table builds a small tree per row,
// with groups above the button, and tears it down afterwards. The toggle tests start from a
// fixture of three toggles in one group, the first on, whose listeners append to a shared list of
// reports. That list grows until a test clears it, so each expectation covers what happened since
// the last clear.
struct ButtonCase {
  const char* What;
  bool Interactable, ParentGroup, GrandGroup, InnerIgnoresParents, Enabled, Active;
  bool Runs;
};

TEST_F(UiTest, ButtonActsOnlyWhileItAndItsGroupsAreInteractableAndActive) {
  const ButtonCase cases[] = {
      {"all on", true, true, true, false, true, true, true},
      {"button off", false, true, true, false, true, true, false},
      {"parent group off", true, false, true, false, true, true, false},
      {"grandparent group off", true, true, false, false, true, true, false},
      {"grandparent off, parent ignores it", true, true, false, true, true, true, true},
      {"component disabled", true, true, true, false, false, true, false},
      {"object inactive", true, true, true, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    GameObject* grand = MakeObject("Grand", Root, {0, 0, 500, 500});
    grand->AddComponent<CanvasGroup>()->Interactable = c.GrandGroup;
    GameObject* parent = MakeObject("Parent", grand, {0, 0, 500, 500});
    auto* group = parent->AddComponent<CanvasGroup>();
    group->Interactable = c.ParentGroup;
    // With this flag on, the walk up the groups ends at the parent. That is why the fifth row
    // still runs although the grandparent group is off.
    group->IgnoreParentGroups = c.InnerIgnoresParents;
    GameObject* obj = MakeImage("Btn", parent, 1, {0, 0, 200, 200});
    auto* button = obj->AddComponent<Button>();
    int runs = 0;
    button->OnClick.AddListener([&] { ++runs; });
    button->Interactable = c.Interactable;
    button->SetEnabled(c.Enabled);
    obj->SetActive(c.Active);

    Tap({100, 100});
    EXPECT_EQ(runs, c.Runs ? 1 : 0) << "tap";
    // Press must obey the same conditions as a tap and return whether it acted. It runs the
    // listener again, so the count goes from 1 to 2 in a row that runs.
    EXPECT_EQ(button->Press(), c.Runs);
    EXPECT_EQ(runs, c.Runs ? 2 : 0) << "press from code";
    // Rows place their button on the same spot, so the tree has to go before the next row taps
    // there.
    scene.DestroyImmediate(grand);
  }
}

TEST_F(UiTest, ButtonTintsItsTargetWhilePressedAndWhenDisabled) {
  GameObject* obj = MakeImage("Btn", Root, 1, {0, 0, 200, 200});
  auto* icon = MakeImage("Icon", obj, 2, {50, 50, 100, 100})->GetComponent<Image>();
  auto* button = obj->AddComponent<Button>();
  // The tint goes to the child picture, not to the button's own image. The icon spans 50 to 150,
  // so the press at (100, 100) lands on it and reaches the button through its parent.
  button->TargetGraphic = icon;
  Frame();
  EXPECT_EQ(icon->GetTint(), button->NormalColor);
  events.PushPointerDown(Px({100, 100}));
  Frame();
  EXPECT_EQ(icon->GetTint(), button->PressedColor);
  events.PushPointerUp(Px({100, 100}));
  Frame();
  EXPECT_EQ(icon->GetTint(), button->NormalColor);
  // The button itself stays interactable here. A group on the same object is enough to give it the
  // disabled colour.
  obj->AddComponent<CanvasGroup>()->Interactable = false;
  Frame();
  EXPECT_EQ(icon->GetTint(), button->DisabledColor);
  EXPECT_EQ(icon->GetColor(), Tag(2)) << "the tint never overwrites the graphic's own colour";
  RecordingContext ctx;
  DrawCanvases(scene, ctx);
  EXPECT_NEAR(ctx.Draws[1].Vertices[0].Col.A, button->DisabledColor.A, 1e-5f);
}

class ToggleTest : public UiTest {
 protected:
  // Toggle i covers x from 300i to 300i + 200. The start state is set without notification and the
  // listener is added last, so Reports is still empty when a test begins.
  ToggleTest() {
    Group = MakeObject("Group", Root, {0, 0, 1000, 200})->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      std::string name(1, char('A' + i));
      GameObject* o = MakeImage(name.c_str(), Group->GetGameObject(), i + 1, {i * 300.0f, 0, 200, 200});
      auto* check = MakeImage("Check", o, 10 + i, {0, 0, 50, 50})->GetComponent<Image>();
      auto* t = o->AddComponent<Toggle>();
      t->Checkmark = check;
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(Group);
      // The name is captured by value because the string dies at the end of each loop pass, long
      // before the listener runs.
      t->OnValueChanged.AddListener([this, name](bool on) { Reports.push_back(name + (on ? ":on" : ":off")); });
      Toggles.push_back(t);
    }
    Frame();
  }
  void TapToggle(int i) { Tap({i * 300.0f + 100, 100}); }
  ToggleGroup* Group;
  std::vector<Toggle*> Toggles;
  std::vector<std::string> Reports;
};

TEST_F(ToggleTest, SwitchingOneOnReportsTheOneSwitchedOffFirst) {
  TapToggle(1);
  EXPECT_EQ(Reports, (std::vector<std::string>{"A:off", "B:on"}));
  EXPECT_FALSE(Toggles[0]->IsOn());
  EXPECT_TRUE(Toggles[1]->IsOn());
  EXPECT_FALSE(Toggles[0]->Checkmark->Enabled());
  EXPECT_TRUE(Toggles[1]->Checkmark->Enabled());
  Reports.clear();
  // A tap on the toggle that is already on would switch it off. The group refuses this from the
  // pointer and from code alike, and a refused change sends no report.
  TapToggle(1);
  Toggles[1]->SetIsOn(false);
  EXPECT_TRUE(Reports.empty()) << "the group keeps its last toggle on, and nothing changed";
  EXPECT_TRUE(Toggles[1]->IsOn());
  Toggles[2]->SetIsOn(true);
  EXPECT_EQ(Reports, (std::vector<std::string>{"B:off", "C:on"}));
  Reports.clear();
  // Once the group permits it, the same kind of tap leaves no toggle on, and there is a single
  // report because no other toggle takes over.
  Group->AllowSwitchOff = true;
  TapToggle(2);
  EXPECT_EQ(Reports, (std::vector<std::string>{"C:off"}));
  EXPECT_FALSE(Group->AnyTogglesOn());
}

TEST_F(ToggleTest, UngroupedToggleReportsEveryChange) {
  Toggles[2]->SetGroup(nullptr);
  TapToggle(2);
  TapToggle(2);
  TapToggle(2);
  EXPECT_EQ(Reports, (std::vector<std::string>{"C:on", "C:off", "C:on"}));
  EXPECT_TRUE(Toggles[0]->IsOn()) << "a toggle outside the group does not switch its members";
}

TEST_F(UiTest, GroupThatAllowsNoSwitchOffStartsWithOneToggleOn) {
  GameObject* g = MakeObject("Group", Root);
  // The group is inactive while it is filled, so all three toggles have joined, each of them off,
  // before it comes alive. It then switches the first one on.
  g->SetActive(false);
  auto* group = g->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    auto* t = MakeObject("T", g)->AddComponent<Toggle>();
    t->SetGroup(group);
    toggles.push_back(t);
  }
  g->SetActive(true);
  Frame();
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(UiTest, SliderClampsFillsAndFollowsThePointer) {
  GameObject* obj = MakeImage("Slider", Root, 1, {0, 0, 1000, 100});
  GameObject* fill = MakeImage("Fill", obj, 2);
  auto* slider = obj->AddComponent<Slider>();
  slider->FillRect = &fill->Transform();
  // With no size of its own, the fill gets its extent from the slider alone: 0.4 of a 1000 wide
  // track ends at x 400.
  fill->Transform().SetSizeDelta({0, 0});
  std::vector<float> reports;
  slider->OnValueChanged.AddListener([&](float v) { reports.push_back(v); });

  slider->SetValue(1.5f);
  // The earlier 1.5 was already clamped to 1, so this call changes nothing and stays silent. The
  // -2 then becomes 0 and is the second report.
  slider->SetValue(1.0f);
  slider->SetValue(-2);
  EXPECT_EQ(reports, (std::vector<float>{1.0f, 0.0f})) << "clamped, and only changes report";
  slider->SetValue(0.4f);
  Vec2 corners[4];
  fill->Transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].X, 400, 1e-3f) << "the fill covers the value's share of the track";
  EXPECT_NEAR(corners[2].Y, 100, 1e-3f);

  Tap({250, 50});
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  // The value follows the pointer's x only: the last point gives 750 / 1000 = 0.75, and the drift
  // in y from 50 to 60 has no effect.
  Gesture({{250, 50}, {400, 50}, {750, 60}});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
  slider->Interactable = false;
  Tap({900, 50});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
}

}  // namespace
}  // namespace ui_test
