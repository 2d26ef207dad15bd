// The UI components read from a layout: every registered type, their fields and references by path,
// references following the copy when a template is instantiated, and malformed fields refused.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/IdleAnimation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PostProcessVolume.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"

namespace ui_test {
namespace {

// Builds object trees from JSON text and checks what comes out, once for a good layout and then
// for broken ones. Panel goes through Build into a template, Instantiate copies that under Root,
// and the first test reads the copy back value by value. The second test wraps one broken
// component at a time in a small layout and expects Build itself to throw. Both rely on the
// fixture having filled Registry first. Reference paths in the JSON start below the root object,
// so the icon is "Btn/Icon" and not "Panel/Btn/Icon".
const char* const Panel = R"({
  "name": "Panel",
  "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 7},
                 {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
                  "ignoreParentGroups": true},
                 {"type": "PostProcessVolume", "chromaticAberration": 0.2, "lensDistortion": -40, "vignette": 0.3}],
  "children": [
    {"name": "Btn", "components": [{"type": "Image", "color": "#FF000080", "sliced": true, "raycastTarget": false},
                                   {"type": "Button", "target": "Btn/Icon", "pressedColor": "#808080"}],
     "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
    {"name": "Label", "components": [{"type": "Text", "text": "剑修", "font": "", "size": 40, "alignment": "LowerRight",
                                      "wrap": false, "rich": false, "outlineWidth": 2, "color": "#00FF00"}]},
    {"name": "Tabs", "components": [{"type": "ToggleGroup", "allowSwitchOff": true}],
     "children": [{"name": "T0", "components": [{"type": "Image"},
                                                {"type": "Toggle", "isOn": true, "group": "Tabs", "graphic": "Tabs/T0/Mark"}],
                   "children": [{"name": "Mark", "components": [{"type": "Image"}]}]}]},
    {"name": "Exp", "components": [{"type": "Slider", "value": 0.3, "fillRect": "Exp/Fill", "interactable": false}],
     "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
    {"name": "Input", "components": [{"type": "Image"},
                                     {"type": "InputField", "contentType": "IntegerNumber", "characterLimit": 3,
                                      "text": "12x345", "textComponent": "Input/Text"}],
     "children": [{"name": "Text", "components": [{"type": "Text", "font": ""}]}]},
    {"name": "List", "components": [{"type": "Image"}, {"type": "RectMask2D"},
                                    {"type": "ScrollRect", "content": "List/Content", "horizontal": false,
                                     "movementType": "Clamped", "inertia": false},
                                    {"type": "RecyclingList", "cell": "List/Content/Cell", "perLine": 2,
                                     "spacing": [4, 6]}],
     "children": [{"name": "Content", "children": [{"name": "Cell", "components": [{"type": "HitTest"}]}]}]},
    {"name": "Idle", "components": [{"type": "IdleAnimation", "duration": 3, "smooth": false, "playing": false,
                                     "position": [{"t": 1, "v": [0, 10]}, {"t": 0, "v": [0, 0]}],
                                     "color": [{"t": 0, "v": "#FFFFFF"}]}]}
  ]})";

class UiLayoutTest : public UiTest {
 protected:
  // Build is handed Registry to read the component types, so it has to be filled first. Googletest
  // makes a new fixture for each test, so the two tests share neither Registry nor Store.
  UiLayoutTest() { RegisterUiComponents(Registry); }
  // The caller owns the returned template. "UIPanel/Test" is the name the layout goes by, and the
  // refusal test looks for it in the error text.
  std::unique_ptr<GameObject> Build(const std::string& text) { return BuildLayout(text, "UIPanel/Test", Store, Registry); }
  ComponentRegistry Registry;
  AssetStore Store;
};

TEST_F(UiLayoutTest, EveryComponentReadsItsFieldsAndReferences) {
  auto tpl = Build(Panel);
  // tpl lives to the end of the test, so a reference still leading into the template would be a
  // valid pointer and show only as unequal to what Find returns from the copy.
  GameObject* panel = scene.Instantiate(*tpl, Root);
  auto* canvas = panel->GetComponent<Canvas>();
  EXPECT_TRUE(canvas->OverrideSorting);
  EXPECT_EQ(canvas->SortingOrder, 7);
  auto* group = panel->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
  EXPECT_FALSE(group->Interactable);
  EXPECT_FALSE(group->BlocksRaycasts);
  EXPECT_TRUE(group->IgnoreParentGroups);
  EXPECT_FLOAT_EQ(panel->GetComponent<PostProcessVolume>()->LensDistortion, -40);

  auto* image = panel->Find("Btn")->GetComponent<Image>();
  // Eight hex digits are read as red, green, blue, alpha: 80 is 128, so alpha is 128/255, slightly
  // more than a half.
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_TRUE(image->Sliced);
  EXPECT_FALSE(image->RaycastTarget);
  auto* button = panel->Find("Btn")->GetComponent<Button>();
  EXPECT_EQ(button->TargetGraphic.Get(), panel->Find("Btn/Icon")->GetComponent<Image>())
      << "references point into the copy, not the template";
  EXPECT_EQ(button->PressedColor, Color::FromRgb(0x808080));

  auto* text = panel->Find("Label")->GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "剑修");
  EXPECT_EQ(text->Style.Size, 40);
  EXPECT_EQ(text->Style.Alignment, TextAnchor::LowerRight);
  EXPECT_FALSE(text->Style.Wrap);
  EXPECT_FALSE(text->Style.Rich);
  EXPECT_FLOAT_EQ(text->Style.OutlineWidth, 2);
  // Six hex digits carry no alpha, and the colour comes out opaque.
  EXPECT_EQ(text->GetColor(), Color(0, 1, 0, 1));

  auto* toggle = panel->Find("Tabs/T0")->GetComponent<Toggle>();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggle->Group(), panel->Find("Tabs")->GetComponent<ToggleGroup>());
  EXPECT_TRUE(toggle->Group()->AllowSwitchOff);
  EXPECT_EQ(toggle->Checkmark.Get(), panel->Find("Tabs/T0/Mark")->GetComponent<Image>());

  auto* slider = panel->Find("Exp")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
  EXPECT_FALSE(slider->Interactable);
  // This reference resolves to the transform of the named object, where the button's target
  // resolved to a component on it.
  EXPECT_EQ(slider->FillRect.Get(), &panel->Find("Exp/Fill")->Transform());
  // The layout sets no anchors on Fill, so 0.3 here shows that the slider has applied its value to
  // the referenced rect.
  EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax().X, 0.3f);

  auto* input = panel->Find("Input")->GetComponent<InputField>();
  EXPECT_EQ(input->Content, InputField::ContentType::IntegerNumber);
  // The x is dropped before the limit counts: "12x345" becomes "12345" and then "123". Cutting to
  // three characters first would leave only "12".
  EXPECT_EQ(input->GetText(), "123");
  EXPECT_EQ(panel->Find("Input/Text")->GetComponent<Text>()->GetText(), "123");

  auto* scroll = panel->Find("List")->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->Content.Get(), &panel->Find("List/Content")->Transform());
  EXPECT_FALSE(scroll->Horizontal);
  EXPECT_EQ(scroll->Movement, ScrollRect::MovementType::Clamped);
  EXPECT_FALSE(scroll->Inertia);
  auto* list = panel->Find("List")->GetComponent<RecyclingList>();
  EXPECT_EQ(list->Cell.Get(), panel->Find("List/Content/Cell"));
  EXPECT_FALSE(list->Cell->ActiveSelf()) << "the cell template is hidden once the list wakes";
  EXPECT_EQ(list->PerLine, 2);
  EXPECT_EQ(list->Spacing, Vec2(4, 6));

  auto* idle = panel->Find("Idle")->GetComponent<IdleAnimation>();
  ASSERT_EQ(idle->Position.size(), 2u);
  // Panel lists the key at t 1 before the one at t 0, so index 0 must now hold time 0 and index 1
  // the value (0, 10).
  EXPECT_EQ(idle->Position[0].Time, 0) << "keys are sorted by time";
  EXPECT_EQ(idle->Position[1].Value, Vec2(0, 10));
  EXPECT_TRUE(idle->IsPaused());
  // The loop lasts the given duration of 3, although the last position key is at 1.
  EXPECT_FLOAT_EQ(idle->LoopLength(), 3);
}

// Component is a complete JSON object for one component; Says is a piece of text the error message
// must contain.
struct BadCase {
  const char* Component;
  const char* Says;
};

TEST_F(UiLayoutTest, MalformedFieldsAreRefusedNamingFileAndNode) {
  // Each case breaks one thing: an unknown enum name, a zero size or count, a path to no object, a
  // string for a number, or a key without its "v". The target "Node" does exist, but it is the
  // button's own object and carries nothing except the button, so the complaint is about the
  // component and not the path.
  const BadCase cases[] = {
      {R"({"type": "Text", "font": "", "alignment": "Middle"})", "alignment"},
      {R"({"type": "Text", "font": "", "size": 0})", "size"},
      {R"({"type": "InputField", "contentType": "Float"})", "contentType"},
      {R"({"type": "ScrollRect", "movementType": "Bouncy"})", "movementType"},
      {R"({"type": "RecyclingList", "perLine": 0})", "perLine"},
      {R"({"type": "Button", "target": "Nowhere"})", "Nowhere"},
      {R"({"type": "Button", "target": "Node"})", "no such component"},
      {R"({"type": "CanvasGroup", "alpha": "half"})", "alpha"},
      {R"({"type": "IdleAnimation", "position": [{"t": 0}]})", "position"},
  };
  for (const auto& c : cases) {
    // The cases share the same assertion lines, so the trace is what tells which one failed.
    SCOPED_TRACE(c.Component);
    // The tail closes, in order, the component list, Node, the children list and P.
    std::string layout = std::string(R"({"name": "P", "children": [{"name": "Node", "components": [)") + c.Component + "]}]}";
    try {
      // Nothing is instantiated here, so even the bad references have to be found while the
      // template is built. An exception of another type is not caught below and fails the test.
      Build(layout);
      // This failure is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const LayoutError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("UIPanel/Test"), std::string::npos) << what;
      // The node's path in the message begins with the root's name, unlike the reference paths
      // written in a layout.
      EXPECT_NE(what.find("P/Node"), std::string::npos) << what;
      EXPECT_NE(what.find(c.Says), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace ui_test
