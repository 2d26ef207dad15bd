// The script runner: how it finds what a command names, refuses what a player could not press, types
// as a player does, writes the visible state, and reports the line that failed.
#include <gtest/gtest.h>

#include <sstream>

#include "StartupFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "framework/ui/UIRoot.h"
#include "game/panels/AutoTipPanel.h"

namespace startuptest {
namespace {

// Checks that the address resolves to nothing and returns the reason, so that callers need only
// compare the text.
std::string ResolveError(const std::string& address) {
  std::string error;
  EXPECT_EQ(ScriptRunner::Resolve(address, error), nullptr) << address;
  return error;
}

TEST(ScriptRunner, AddressesNameTheKthActiveObjectOfAnOpenScreenAndSayWhyNot) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    struct Case {
      const char* Address;
      const char* Why;
    };
    // The cases separate the reasons a lookup can fail: screen not open, object present but
    // hidden, no such name, index too high, index not a number, and no slash in the address.
    // Indexes count from 0, so [1] asks for a second new-game button where only one is shown.
    for (Case c : {Case{"ChooseAttributePanel/F_Btn", "ChooseAttributePanel is not open"},
                   Case{"MenuPanel/F_ContinueBtn", "MenuPanel/F_ContinueBtn is hidden"},
                   Case{"MenuPanel/F_Nothing", "no object named F_Nothing in MenuPanel"},
                   Case{"MenuPanel/F_NewGameBtn[1]", "only 1 active object(s) named F_NewGameBtn"},
                   Case{"MenuPanel/F_NewGameBtn[x]", "malformed index"},
                   Case{"MenuPanel", "not of the form Panel/Name"}})
      EXPECT_NE(ResolveError(c.Address).find(c.Why), std::string::npos) << c.Address << ": " << ResolveError(c.Address);

    // Copies made by a list group keep the template's name, so an index picks the k-th copy shown.
    AutoTipPanel::ShowReward({ItemInfo(1, 7), ItemInfo(11, 5), ItemInfo(14, 2)});
    // An address without an index means the first copy, the same as [0]; the three amounts must
    // come out in the order in which the items were passed.
    EXPECT_EQ(game.TextOf("AutoTipPanel/S_Num"), "+7");
    EXPECT_EQ(game.TextOf("AutoTipPanel/S_Num[1]"), "+5");
    EXPECT_EQ(game.TextOf("AutoTipPanel/S_Num[2]"), "+2");
  });
}

TEST(ScriptRunner, AClickOnSomethingCoveredOrNotPressableFailsAndPressesNothing) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    game.Advance(0.5);
    game.Run({R"({"click": "MenuPanel/F_SettingBtn"})", R"({"advance": 0.5})"});
    std::string error;
    // RunLine hands back the failure and its text instead of ending the test. The sword button is
    // still active on the menu, but the mask of the open settings lies over it, so a player's
    // press would never reach it.
    EXPECT_FALSE(game.Runner.RunLine(R"({"click": "MenuPanel/F_SwordBtn"})", error));
    EXPECT_NE(error.find("MenuPanel/F_SwordBtn is covered by"), std::string::npos) << error;
    EXPECT_NE(error.find("SettingsPanel/Mask"), std::string::npos) << error;
    // A bare picture takes no press.
    EXPECT_FALSE(game.Runner.RunLine(R"({"click": "SettingsPanel/F_Frame"})", error));
    EXPECT_NE(error.find("does not react to a press"), std::string::npos) << error;
    // The dialog is still open and takes this click, which also shows that the refused clicks
    // before it did not close it.
    game.Run({R"({"click": "SettingsPanel/F_CloseBtn"})"});
    EXPECT_EQ(game.Open("SettingsPanel"), nullptr);
  });
}

// A screen with one text input, made in code.
class NamePanel : public engine::ComponentOf<NamePanel, BasePanel> {};

TEST(ScriptRunner, TypingReplacesWhatTheFieldHeldAsAPlayerWould) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    engine::Scene& scene = game.App.GetRuntime().GetScene();
    engine::GameObject* root = scene.CreateObject("NamePanel");
    // The screen is assembled by hand on the High layer, above the menu on Normal, so nothing of
    // the menu can cover the field.
    root->SetParent(UIRoot::Instance()->GetLayerParent(UIManager::UILayer::High), false);
    // Anchors at opposite corners with a size delta of zero stretch the root over its whole
    // parent.
    root->Transform().SetAnchors({0, 0}, {1, 1});
    root->Transform().SetSizeDelta({0, 0});
    engine::GameObject* field = scene.CreateObject("F_Name");
    field->SetParent(root, false);
    field->Transform().SetSizeDelta({600, 120});
    field->AddComponent<engine::Image>();
    engine::GameObject* label = scene.CreateObject("Text");
    label->SetParent(field, false);
    auto* text = label->AddComponent<engine::Text>();
    // The label lies on top of the field; if it took part in hit testing, the press could land on
    // it instead of the input.
    text->RaycastTarget = false;
    auto* input = field->AddComponent<engine::InputField>();
    input->TextComponent = text;
    // The field must not start empty: were typing to append, the result would be 旧名剑修李四, and the
    // check below would fail.
    input->SetText("旧名");
    // Registering with the layer's group is what makes the screen count as open, so that addresses
    // can find it. It comes last, when the children are in place.
    UIManager::Instance().GetGroup(UIManager::UILayer::High)->OpenPanel(*root->AddComponent<NamePanel>());

    game.Run({R"({"type": ["NamePanel/F_Name", "剑修李四"]})"});
    EXPECT_EQ(input->GetText(), "剑修李四");
    EXPECT_FALSE(input->IsFocused());  // the edit was confirmed
  });
}

// Something that can be dragged: it follows the pointer and remembers what it was told.
class Draggable : public engine::ComponentOf<Draggable>,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData&) override { ++Begins; }
  // The pointer arrives in screen pixels and the object is placed in world units, so the position
  // goes through the camera of the canvas that holds it. The object's own position ends exactly
  // where the pointer last was.
  void OnDrag(engine::PointerEventData& data) override {
    ++Drags;
    Transform().SetPosition(engine::CameraOf(*GetGameObject()).ScreenToWorld(data.Position));
  }
  void OnEndDrag(engine::PointerEventData&) override { ++Ends; }
  // One gesture should raise Begins and Ends once each and Drags many times; separate counters
  // show which part went wrong.
  int Begins = 0, Drags = 0, Ends = 0;
};

TEST(ScriptRunner, ADragPressesOnOneObjectMovesInStepsAndReleasesOnTheOther) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    engine::Scene& scene = game.App.GetRuntime().GetScene();
    // BoardPanel is only the name of the object. The addresses below say NamePanel, because a
    // screen is found by the type of its panel component.
    engine::GameObject* root = scene.CreateObject("BoardPanel");
    root->SetParent(UIRoot::Instance()->GetLayerParent(UIManager::UILayer::High), false);
    root->Transform().SetAnchors({0, 0}, {1, 1});
    root->Transform().SetSizeDelta({0, 0});
    // Makes a 160 by 160 square at an offset from the anchor; the image gives the pointer
    // something to hit.
    auto place = [&](const char* name, engine::Vec2 at) {
      engine::GameObject* o = scene.CreateObject(name);
      o->SetParent(root, false);
      o->Transform().SetAnchoredPosition(at);
      o->Transform().SetSizeDelta({160, 160});
      o->AddComponent<engine::Image>();
      return o;
    };
    // The two squares lie 600 units apart across and 900 down, far more than their size, so the
    // sword cannot already be on the slot when the drag starts.
    place("F_Slot", {300, -500});
    engine::GameObject* sword = place("F_Sword", {-300, 400});
    auto* drag = sword->AddComponent<Draggable>();
    UIManager::Instance().GetGroup(UIManager::UILayer::High)->OpenPanel(*root->AddComponent<NamePanel>());

    game.Run({R"({"drag": ["NamePanel/F_Sword", "NamePanel/F_Slot"]})"});
    EXPECT_EQ(drag->Begins, 1);
    // Only a lower bound: the exact number of drag events is left open, as long as at least half
    // of the steps arrive as movement.
    EXPECT_GE(drag->Drags, ScriptRunner::DragSteps / 2);
    EXPECT_EQ(drag->Ends, 1);
    // The sword follows the pointer, so its final position is the point of release, which must be
    // the centre of the slot to within one unit.
    engine::Vec2 slot = ScriptRunner::CenterOf(*game.Find("NamePanel/F_Slot"));
    engine::Vec2 now = sword->Transform().Position();
    EXPECT_NEAR(now.X, slot.X, 1.0f);
    EXPECT_NEAR(now.Y, slot.Y, 1.0f);
  });
}

TEST(ScriptRunner, TheStateListsScreensPerLayerTheirTextsAndTheStoredRecord) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    nlohmann::ordered_json state = ScriptRunner::State();
    EXPECT_EQ(state["layers"]["Low"].size(), 0u);
    ASSERT_EQ(state["layers"]["Normal"].size(), 1u);
    EXPECT_EQ(state["layers"]["Normal"][0]["panel"], "MenuPanel");
    EXPECT_EQ(state["layers"]["Normal"][0]["sortLayer"], 0);
    ASSERT_EQ(state["layers"]["High"].size(), 1u);
    EXPECT_EQ(state["layers"]["High"][0]["panel"], "AutoTipPanel");
    EXPECT_EQ(state["layers"]["High"][0]["sortLayer"], 1);
    // Each text is keyed by its path from the panel down to the label. This reference points into
    // state and must not be used once state is assigned again below.
    const auto& texts = state["panels"]["MenuPanel"]["texts"];
    EXPECT_EQ(texts["F_ButtonContent/F_NewGameBtn/Label"], "新的轮回");
    EXPECT_FALSE(texts.contains("F_ButtonContent/F_ContinueBtn/Label"));  // hidden
    EXPECT_TRUE(state["record"].is_null());  // nothing saved yet
    // Pausing makes the game save, so the record that was null a moment ago is there when the
    // state is read again. With no life begun, its GameStart is false.
    game.App.OnPause(true);
    state = ScriptRunner::State();
    ASSERT_TRUE(state["record"].is_object());
    EXPECT_EQ(state["record"]["GameStart"], false);
    EXPECT_EQ(state["settings"]["Save_BSoundMute"], 0);
  });
}

TEST(ScriptRunner, AFailingLineIsReportedByNumberAndStopsTheScript) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    struct Case {
      const char* Script;
      int Code;
      const char* Says;
    };
    // The first script shows that blank lines and lines starting with # are skipped. Its expected
    // text is empty, which find always locates at position 0, so for that case only the code
    // counts. In the others the name given to Run and the line number start the message, as in
    // run:2 for the unknown command on the second line.
    for (Case c : {Case{"{\"advance\": 0.1}\n\n# a note\n{\"advance\": 0.1}\n", 0, ""},
                   Case{"{\"advance\": 0.1}\n{\"jump\": 1}\n{\"advance\": 1}\n", 1, "run:2: unknown command \"jump\""},
                   Case{"{\"advance\": -1}\n", 1, "run:1: advance takes"},
                   Case{"{\"click\": \"MenuPanel/F_Nope\"}\n", 1, "run:1: no object named F_Nope"},
                   Case{"click MenuPanel\n", 1, "run:1: not a command"},
                   Case{"{\"call\": \"Nobody.Nothing\"}\n", 1, "run:1: nothing callable is named"}}) {
      std::istringstream script(c.Script);
      std::ostringstream errors;
      EXPECT_EQ(game.Runner.Run(script, "run", errors), c.Code) << c.Script;
      EXPECT_NE(errors.str().find(c.Says), std::string::npos) << errors.str();
    }
    // The game ending with commands left over is a failure too.
    engine::Runtime& rt = game.App.GetRuntime();
    std::istringstream script("{\"advance\": 0.1}\n{\"advance\": 0.1}\n");
    std::ostringstream errors;
    rt.RequestQuit();
    EXPECT_EQ(game.Runner.Run(script, "run", errors), 1);
    EXPECT_NE(errors.str().find("run:1: the game ended here; 1 command(s) were not run"), std::string::npos)
        << errors.str();
  });
}

}  // namespace
}  // namespace startuptest
