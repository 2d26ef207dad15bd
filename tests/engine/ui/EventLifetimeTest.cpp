// Pointer handlers and edit callbacks that destroy objects the event system is about to reach: the
// press target, the object under the pointer, the field taking the focus.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Runs the test's code on release, then counts clicks.
struct ReleaseHook : ComponentOf<ReleaseHook>, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  std::function<void()> OnUp;
  int Clicks = 0;
  void OnPointerDown(PointerEventData&) override {}
  void OnPointerUp(PointerEventData&) override {
    if (OnUp) OnUp();
  }
  void OnPointerClick(PointerEventData&) override { ++Clicks; }
};

class EventLifetimeTest : public UiTest {
 protected:
  InputField* MakeField(GameObject* o) {
    MakeObject("Label", o, {0, 0, 300, 100})->AddComponent<Text>();
    return o->AddComponent<InputField>();
  }
};

// Ending an edit closes the panel holding what was just pressed (a dialog that closes when its field loses
// the focus): the press must not be sent to the freed object.
TEST_F(EventLifetimeTest, EndOfEditMayDestroyTheObjectBeingPressed) {
  GameObject* field = MakeImage("Field", Root, 1, {0, 0, 300, 100});
  auto* input = MakeField(field);
  GameObject* panel = MakeObject("Panel", Root, {0, 500, 400, 400});
  GameObject* btn = MakeImage("Btn", panel, 2, {0, 0, 200, 200});
  btn->AddComponent<PressProbe>();
  Tap({100, 50});
  ASSERT_TRUE(input->IsFocused());
  input->OnEndEdit.AddListener([&](const std::string&) { scene.DestroyImmediate(panel); });
  Ref<GameObject> ref(btn);
  Tap({100, 600});
  EXPECT_FALSE(ref);
  EXPECT_FALSE(input->IsFocused());
  EXPECT_FALSE(events.IsPointerPressed());
}

// A release handler removes the object under the pointer (a card dropped on a slot consumes the slot):
// the click lookup must not walk from the freed object.
TEST_F(EventLifetimeTest, ReleaseHandlerMayDestroyTheObjectUnderThePointer) {
  GameObject* btn = MakeImage("Card", Root, 1, {0, 0, 400, 400});
  auto* hook = btn->AddComponent<ReleaseHook>();
  GameObject* face = MakeImage("Face", btn, 2, {0, 0, 400, 400});
  hook->OnUp = [&] { scene.DestroyImmediate(face); };
  Ref<GameObject> ref(face);
  Tap({100, 100});
  EXPECT_FALSE(ref);
  hook->OnUp = nullptr;
  int clicks = hook->Clicks;
  Tap({100, 100});
  EXPECT_EQ(hook->Clicks, clicks + 1) << "the card itself still clicks";
}

// Moving the focus: the field losing it ends its edit, and that may destroy the field taking it.
TEST_F(EventLifetimeTest, FocusMovedToAFieldTheOldOneDestroys) {
  auto* first = MakeField(MakeImage("First", Root, 1, {0, 0, 300, 100}));
  GameObject* secondObj = MakeImage("Second", Root, 2, {0, 300, 300, 100});
  auto* second = MakeField(secondObj);
  events.SetFocus(first);
  first->OnEndEdit.AddListener([&](const std::string&) { scene.DestroyImmediate(secondObj); });
  events.SetFocus(second);
  EXPECT_EQ(events.Focused(), nullptr);
  Frame();
}

// The first listener of an edit's end closes the field's panel; the later ones still get the text.
TEST_F(EventLifetimeTest, ListenersAfterOneThatDestroysTheFieldStillGetTheText) {
  GameObject* fieldObj = MakeImage("Field", Root, 1, {0, 0, 300, 100});
  auto* field = MakeField(fieldObj);
  events.SetFocus(field);
  events.PushText("剑修");
  Frame();
  std::string seen;
  field->OnEndEdit.AddListener([&](const std::string&) { scene.DestroyImmediate(fieldObj); });
  field->OnEndEdit.AddListener([&](const std::string& text) { seen = text; });
  events.SetFocus(nullptr);
  EXPECT_EQ(seen, "剑修");
}

}  // namespace
}  // namespace ui_test
