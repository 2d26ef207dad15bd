// Hit queries and the pointer event model: front-most first, the group flags, the drag threshold and
// which press still clicks after a drag; focus and typed text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "support/Approx.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Pointer, key and text input is fed to the event system, and the tests check which object
// receives it. Input pushed by a test waits in a queue until the next Frame, so results are read
// after that call. Hit queries list what lies under a point from front to back, and a press goes
// to the front-most hit or to a parent of it that handles presses. The drag tests share one scene
// with a button inside a scroll view and a sword that handles both presses and drags.
TEST_F(UiTest, HitQueryReturnsFrontMostFirst) {
  MakeImage("Back", Root, 1, {0, 0, 1000, 1000});
  GameObject* over = MakeObject("Over", Root, {0, 0, 1000, 1000});
  MakeCanvas(over, true, 2);
  MakeImage("Top", over, 2, {0, 0, 500, 500});
  GameObject* under = MakeObject("Under", Root, {0, 0, 1000, 1000});
  MakeCanvas(under, true, -1);
  MakeImage("Low", under, 3, {0, 0, 500, 500});
  MakeImage("Later", Root, 4, {0, 0, 500, 500});
  MakeImage("Ghost", Root, 5, {0, 0, 500, 500})->GetComponent<Image>()->RaycastTarget = false;
  MakeImage("Off", Root, 6, {0, 0, 500, 500})->SetActive(false);
  MakeImage("Elsewhere", Root, 7, {600, 600, 100, 100});

  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Top", "Later", "Back", "Low"}));
  scene.Find("Root/Back")->SetAsLastSibling();
  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Top", "Back", "Later", "Low"}));
  EXPECT_EQ(HitNames({650, 650}), (std::vector<std::string>{"Back", "Elsewhere"})) << "Back now draws last";
}

TEST_F(UiTest, GroupThatBlocksNoRaycastsLetsPressesThrough) {
  auto* behind = MakeImage("Behind", Root, 1, {0, 0, 400, 400})->AddComponent<PressProbe>();
  GameObject* cover = MakeImage("Cover", Root, 2, {0, 0, 400, 400});
  auto* covering = cover->AddComponent<PressProbe>();
  // Turning this off removes the cover and its children from hit queries. The island has a group
  // that ignores its parents, so it can still be hit.
  cover->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
  MakeImage("CoverChild", cover, 3, {0, 0, 100, 100});
  GameObject* island = MakeImage("Island", cover, 4, {300, 300, 100, 100});
  island->AddComponent<CanvasGroup>()->IgnoreParentGroups = true;

  EXPECT_EQ(HitNames({50, 50}), (std::vector<std::string>{"Behind"})) << "the whole subtree is out of hits";
  EXPECT_EQ(HitNames({350, 350}), (std::vector<std::string>{"Island", "Behind"}));
  // This point is on the cover but outside both of its children, so the press falls through to the
  // object behind.
  Tap({200, 200});
  EXPECT_EQ(behind->Clicks, 1);
  EXPECT_EQ(covering->Downs, 0);
}

// A zero scale cannot be inverted, so a screen point has no matching local point and a flattened
// rect must count as containing nothing. The rows flatten one axis, both axes, or an ancestor.
TEST_F(UiTest, AnElementFlattenedByAZeroScaleTakesNoHitsAndBlocksNone) {
  // A dialog growing from scale 0 over a gear button: a quick second tap must reach the gear,
  // not the dialog's switch that sits under the dialog's pivot.
  struct Row {
    const char* Name;
    Vec2 DialogScale, PanelScale;
  } rows[] = {
      {"zero on both axes", {0, 0}, {1, 1}},
      {"zero width", {0, 1}, {1, 1}},
      {"zero height", {1, 0}, {1, 1}},
      {"an ancestor at zero", {1, 1}, {0, 0}},
  };
  for (const Row& r : rows) {
    GameObject* gear = MakeImage("Gear", Root, 1, {400, 800, 200, 200});
    auto* gearClicks = gear->AddComponent<ClickProbe>();
    GameObject* panel = MakeObject("Panel", Root, {0, 0, 1080, 1920});
    panel->Transform().SetLocalScale(r.PanelScale);
    GameObject* dialog = MakeImage("Dialog", panel, 2, {0, 0, 1080, 1920});
    // The dialog shrinks towards its pivot at (540, 960). That point is inside the gear (x 400 to
    // 600, y 800 to 1000) and also inside the switch (x 490 to 590, y 910 to 1010), so it is where
    // a flattened switch could wrongly win.
    dialog->Transform().SetPivot({0.5f, 0.5f});
    dialog->Transform().SetAnchoredPosition({540, 960});
    dialog->Transform().SetLocalScale(r.DialogScale);
    GameObject* toggle = MakeImage("Switch", dialog, 3, {490, 910, 100, 100});
    auto* switchClicks = toggle->AddComponent<ClickProbe>();
    GameObject* mask = MakeObject("Clip", dialog, {0, 0, 1080, 1920});
    mask->AddComponent<RectMask2D>();
    Frame();

    EXPECT_EQ(HitNames({500, 900}), (std::vector<std::string>{"Gear"})) << r.Name;
    EXPECT_EQ(HitNames({540, 960}), (std::vector<std::string>{"Gear"})) << r.Name << ": the dialog's pivot";
    // Direct containment checks must agree with the hit query. This one takes screen pixels, while
    // the mask's check below takes a world point.
    EXPECT_FALSE(RectContainsScreenPoint(toggle->Transform(), Px({540, 960}))) << r.Name;
    EXPECT_FALSE(mask->GetComponent<RectMask2D>()->Contains({540, 960})) << r.Name;
    Tap({540, 960});
    EXPECT_EQ(gearClicks->Clicks, 1) << r.Name;
    EXPECT_EQ(switchClicks->Clicks, 0) << r.Name;

    // Once grown, the dialog covers the gear again.
    dialog->Transform().SetLocalScale({1, 1});
    panel->Transform().SetLocalScale({1, 1});
    Frame();
    Tap({540, 960});
    EXPECT_EQ(switchClicks->Clicks, 1) << r.Name;
    // The counts are not reset after the first tap, so a gear count still at 1 proves that the
    // second tap went to the switch alone.
    EXPECT_EQ(gearClicks->Clicks, 1) << r.Name;
    scene.DestroyImmediate(gear);
    scene.DestroyImmediate(panel);
  }
}

TEST_F(UiTest, EscapeAndAndroidsBackKeyReachTheBackHandlerOncePerPressInTheInputPhase) {
  int backs = 0;
  events.OnBack = [&] { ++backs; };
  // Builds a zeroed key-down event with only the key and the repeat flag set.
  auto key = [](SDL_Keycode code, bool repeat) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
  };
  // The return value tells whether the event was taken. Escape and the back key are, while an
  // ordinary letter is not.
  EXPECT_TRUE(events.HandleSdlEvent(key(SDLK_ESCAPE, false)));
  EXPECT_TRUE(events.HandleSdlEvent(key(SDLK_AC_BACK, false)));
  events.HandleSdlEvent(key(SDLK_AC_BACK, true));
  EXPECT_FALSE(events.HandleSdlEvent(key(SDLK_a, false)));
  EXPECT_EQ(backs, 0) << "queued for the next Input phase";
  Frame();
  EXPECT_EQ(backs, 2) << "a held key repeats, but that is still one press";
  events.OnBack = nullptr;
  events.PushBack();
  Frame();  // nobody listening: nothing happens
  EXPECT_EQ(backs, 2);
}

TEST_F(UiTest, NonInteractableGroupDisablesControlsButKeepsRaycastsToOtherHandlers) {
  GameObject* panel = MakeObject("Panel", Root, {0, 0, 1000, 1000});
  auto* group = panel->AddComponent<CanvasGroup>();
  group->Interactable = false;
  GameObject* btnObj = MakeImage("Btn", panel, 1, {0, 0, 200, 200});
  auto* button = btnObj->AddComponent<Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  GameObject* sword = MakeImage("Sword", panel, 2, {500, 0, 200, 200});
  auto* swordClicks = sword->AddComponent<ClickProbe>();
  // This picture fills the area behind the panel. If the disabled button stopped taking hits, the
  // press would fall through to it and PressTarget would not return the button.
  MakeImage("Behind", Root, 3, {0, 0, 1000, 1000})->SetAsFirstSibling();

  Tap({100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events.PressTarget(Px({100, 100})), btnObj) << "the button still takes the press";
  Tap({600, 100});
  EXPECT_EQ(swordClicks->Clicks, 1) << "handlers that are not controls keep working";
  group->Interactable = true;
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

// PressTarget takes the front-most hit and looks for a press handler on it and then on its
// parents. The label finds its button this way, while the veil hangs directly under the root and
// finds none, so it hides the button.
TEST_F(UiTest, PressTargetNamesWhatAPressWouldReach) {
  GameObject* btnObj = MakeImage("Btn", Root, 1, {0, 0, 200, 200});
  btnObj->AddComponent<Button>();
  MakeImage("Label", btnObj, 2, {50, 50, 100, 100});  // a child graphic presses its button
  EXPECT_EQ(events.PressTarget(Px({100, 100})), btnObj);
  EXPECT_EQ(events.PressTarget(Px({500, 500})), nullptr);
  GameObject* veil = MakeImage("Veil", Root, 3, {0, 0, 150, 150});
  EXPECT_EQ(events.PressTarget(Px({100, 100})), nullptr) << "a plain picture on top swallows the press";
  veil->AddComponent<ClickProbe>();
  EXPECT_EQ(events.PressTarget(Px({100, 100})), veil);
  // The veil ends at 150 and the button at 200, so this point is on the button alone.
  EXPECT_EQ(events.PressTarget(Px({180, 180})), btnObj);
}

// A vertical scroll view over the lower half of the screen with a button in its content, and a
// "sword" that is both pressed object and drag object.
class DragTest : public UiTest {
 protected:
  // The content hangs from the top edge of the view at y 1000. The button is anchored to its top
  // left corner, and an offset of -400 puts its lower edge at 600. It is 3000 tall in a view of
  // 1000, which leaves room to scroll.
  DragTest() {
    GameObject* view = MakeImage("Scroll", Root, 1, {0, 0, 1080, 1000});
    view->AddComponent<RectMask2D>();
    Scroll = view->AddComponent<ScrollRect>();
    Scroll->Horizontal = false;
    GameObject* content = scene.CreateObject("Content", view);
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetSizeDelta({0, 3000});
    Scroll->Content = &content->Transform();
    GameObject* btnObj = MakeImage("Btn", content, 2, {0, 0, 400, 200});
    btnObj->Transform().SetAnchors({0, 1}, {0, 1});
    btnObj->Transform().SetAnchoredPosition({100, -400});  // world x 100..500, y 600..800
    Btn = btnObj->AddComponent<Button>();
    Btn->OnClick.AddListener([this] { ++ButtonClicks; });
    Other = MakeImage("Other", Root, 4, {0, 1100, 1080, 100})->AddComponent<PressProbe>();
    GameObject* sword = MakeImage("Sword", Root, 3, {0, 1300, 400, 400});
    // Press and drag handlers sit on the same object, so a drag of the sword does not move to
    // another object. The button's drag goes to the scroll view instead.
    SwordPress = sword->AddComponent<PressProbe>();
    SwordDrag = sword->AddComponent<DragProbe>();
    Frame();
  }
  ScrollRect* Scroll;
  Button* Btn;
  PressProbe *Other, *SwordPress;
  DragProbe* SwordDrag;
  int ButtonClicks = 0;
};

// One row of the drag table. Begins is compared on the sword rows, where the same number is also
// expected for the ends, since each drag that starts must finish.
struct DragCase {
  const char* What;
  bool OnSword;
  Vec2 Move;       // from the press point, in screen pixels (= world units at scale 1, y flipped)
  bool BackToStart;
  int Clicks, Begins;
};

// A drag starts once the straight distance from the press reaches 10 pixels: (7, 7) gives about
// 9.9 and stays a click. When the drag goes to another object, as the button's does to the scroll
// view, the click is lost. When the pressed object is itself dragged, it keeps the click if the
// release is still over it: 200 + 500 = 700 is past the sword's edge at 400.
TEST_F(DragTest, ClickAfterMovingDependsOnTheThresholdAndTheDragObject) {
  const DragCase cases[] = {
      {"button, still", false, {0, 0}, false, 1, 0},
      {"button, 9.9 px", false, {0, 9.9f}, false, 1, 0},
      {"button, 7 + 7 diagonal under 10", false, {7, 7}, false, 1, 0},
      {"button, 10 px scrolls", false, {0, 10}, false, 0, 1},
      {"button, scrolled and back", false, {0, 60}, true, 0, 1},
      {"sword, 9 px", true, {9, 0}, false, 1, 0},
      {"sword, 10 px keeps its click", true, {10, 0}, false, 1, 1},
      {"sword, dragged and back", true, {0, 150}, true, 1, 1},
      {"sword, released off itself", true, {500, 0}, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ButtonClicks = 0;
    SwordPress->Reset();
    SwordDrag->Reset();
    // Earlier rows may have scrolled the content. Its position is put back and leftover movement
    // stopped, or the button would not be under the start point.
    Scroll->Content->SetAnchoredPosition({0, 0});
    Scroll->StopMovement();
    Vec2 start = c.OnSword ? Vec2{200, 1500} : Vec2{300, 700};
    Vec2 moved = start + Vec2{c.Move.X, -c.Move.Y};  // screen y down is world y up
    // The path covers the move in thirds. For a 10 pixel move the first two points are about 3.3
    // and 6.7 away, so only the last one reaches the threshold.
    std::vector<Vec2> path{start, Lerp(start, moved, 1 / 3.0f), Lerp(start, moved, 2 / 3.0f), moved};
    // The release is then at distance zero, but a drag that has begun is not undone by coming
    // back.
    if (c.BackToStart) path.push_back(start);
    Gesture(path);
    if (c.OnSword) {
      EXPECT_EQ(SwordPress->Clicks, c.Clicks);
      EXPECT_EQ(SwordDrag->Begins, c.Begins);
      EXPECT_EQ(SwordDrag->Ends, c.Begins);
      EXPECT_EQ(SwordPress->Downs, 1);
      EXPECT_EQ(SwordPress->Ups, 1) << "the drag object keeps its press until the release";
    } else {
      EXPECT_EQ(ButtonClicks, c.Clicks);
      EXPECT_FALSE(Btn->IsPressed());
    }
  }
}

TEST_F(DragTest, DragEventsGoToTheDragObjectAfterTheThreshold) {
  events.PushPointerDown(Px({200, 1500}));
  Frame();
  const float steps[] = {4, 8, 12, 20, 30};
  // Distances are measured from the press. The moves at 4 and 8 do nothing, the one at 12 only
  // begins the drag, and those at 20 and 30 are each reported as a drag.
  const int begins[] = {0, 0, 1, 1, 1}, drags[] = {0, 0, 0, 1, 2};
  for (int i = 0; i < 5; ++i) {
    events.PushPointerMove(Px({200 + steps[i], 1500}));
    Frame();
    EXPECT_EQ(SwordDrag->Begins, begins[i]) << "move " << i;
    EXPECT_EQ(SwordDrag->Drags, drags[i]) << "move " << i;
    EXPECT_TRUE(events.IsPointerPressed());
  }
  EXPECT_TRUE(events.IsDragging());
  events.PushPointerUp(Px({230, 1500}));
  Frame();
  EXPECT_EQ(SwordDrag->Ends, 1);
  EXPECT_FALSE(events.IsPointerPressed());
}

TEST_F(DragTest, ReleaseOverAnotherObjectDoesNotClick) {
  events.PushPointerDown(Px({300, 700}));
  events.PushPointerMove(Px({300, 705}));
  Frame();
  EXPECT_TRUE(Btn->IsPressed());
  EXPECT_TRUE(events.WasPressedThisFrame());
  // The press position remains where the pointer went down, although a move to y 705 was handled
  // in the same frame.
  EXPECT_TRUE(testing_support::Near(events.PressPosition(), Px({300, 700})));
  Frame();
  EXPECT_FALSE(events.WasPressedThisFrame()) << "only the frame of the press";
  EXPECT_TRUE(events.IsPointerPressed());
  events.PushPointerUp(Px({300, 1150}));  // over "Other"
  Frame();
  EXPECT_EQ(ButtonClicks, 0);
  EXPECT_EQ(Other->Clicks, 0);
  // The object under the release never got the press, so it gets neither the release nor a click.
  EXPECT_EQ(Other->Ups, 0);
}

TEST_F(UiTest, TypedTextGoesToTheFocusedField) {
  GameObject* fieldObj = MakeImage("Field", Root, 1, {0, 0, 600, 100});
  auto* label = MakeObject("Label", fieldObj, {0, 0, 600, 100})->AddComponent<Text>();
  auto* field = fieldObj->AddComponent<InputField>();
  field->Content = InputField::ContentType::IntegerNumber;
  field->CharacterLimit = 4;
  std::vector<std::string> changes, ends;
  field->OnValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field->OnEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  MakeImage("Elsewhere", Root, 2, {0, 500, 100, 100});

  // Text typed while no field has the focus is dropped, not saved: the field does not start with
  // 12 once it is tapped.
  events.PushText("12");
  Frame();
  EXPECT_EQ(field->GetText(), "") << "nothing typed reaches an unfocused field";
  Tap({300, 50});
  EXPECT_TRUE(field->IsFocused());
  events.PushText("-");
  events.PushText("1a2");
  events.PushText("-3");
  // The field is already full at -123, so nothing from this piece is accepted. It also causes no
  // change report, which is why the list below has one entry per piece that altered the text.
  events.PushText("456");
  Frame();
  EXPECT_EQ(field->GetText(), "-123") << "digits only, a sign only in front, four characters";
  // The bar at the end is the caret, drawn in the label only while the field is focused. It is not
  // part of the field's text.
  EXPECT_EQ(label->GetText(), "-123|");
  events.PushKey(EditKey::Backspace);
  Frame();
  EXPECT_EQ(changes, (std::vector<std::string>{"-", "-12", "-123", "-12"}));
  Tap({50, 550});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
  EXPECT_EQ(label->GetText(), "-12");
  field->Content = InputField::ContentType::Standard;
  field->CharacterLimit = 3;
  // Each of these characters takes three bytes in UTF-8, so the text shrinks from 12 bytes to 9
  // and no character is cut in half.
  field->SetText("剑修之路");
  EXPECT_EQ(field->GetText(), "剑修之") << "the limit counts characters, not bytes";
}

TEST_F(UiTest, WindowEventsArriveRelativeToTheViewport) {
  GameObject* fieldObj = MakeImage("Field", Root, 1, {0, 0, 600, 100});
  MakeObject("Label", fieldObj, {0, 0, 600, 100})->AddComponent<Text>();
  auto* field = fieldObj->AddComponent<InputField>();
  const Vec2 origin{200, 0};  // the game's screen starts 200 pixels into the window
  // Adds the offset to get window coordinates. The event system has to take it off again to find
  // the point on the game's screen.
  Vec2 px = Px({300, 50}) + origin;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = int(px.X);
  e.button.y = int(px.Y);
  EXPECT_TRUE(events.HandleSdlEvent(e, origin));
  e.type = SDL_MOUSEBUTTONUP;
  EXPECT_TRUE(events.HandleSdlEvent(e, origin));
  e.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(events.HandleSdlEvent(e, origin)) << "only the left button is the pointer";
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "剑气");
  // Text and key events have no position, so they are passed without the origin.
  EXPECT_TRUE(events.HandleSdlEvent(text));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  EXPECT_TRUE(events.HandleSdlEvent(key));
  // The click, the text and the backspace are handled in this one frame in the order they came.
  // The click must focus the field first for the text to reach it, and the backspace then removes
  // one whole character.
  Frame();
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "剑");
  key.key.keysym.sym = SDLK_RETURN;
  events.HandleSdlEvent(key);
  Frame();
  EXPECT_FALSE(field->IsFocused()) << "return ends the edit";
}

}  // namespace
}  // namespace ui_test
