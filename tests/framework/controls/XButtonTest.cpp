// The game's button: a click sound on every click, accepted clicks at least an interval apart on
// real time, the action replaced by assignment.
#include <gtest/gtest.h>

#include "framework/FwFixture.h"
#include "framework/audio/Audio.h"
#include "framework/controls/XButton.h"

namespace fwtest {
namespace {

class XButtonTest : public FrameworkTest {
 protected:
  XButtonTest() {
    WriteSound("Sound/Click", 0.05);
    Button = World().CreateObject("F_Btn")->AddComponent<XButton>();
    Button->ClickEvent = [this] { ++Runs; };
  }
  // Advances real time to `t` seconds since start, then clicks through the toolkit button.
  void ClickAt(double t) {
    Rt.Advance(t - engine::Time::RealTime());
    Button->Press();
  }
  // Live sounds of the player, without making one.
  int Sounds() {
    auto players = World().FindObjectsOfType<Audio>();
    return players.empty() ? 0 : static_cast<int>(players.front()->sounds.size());
  }

  XButton* Button = nullptr;
  int Runs = 0;
};

TEST_F(XButtonTest, ClicksWithinTheIntervalPlayTheSoundButDoNotRunTheAction) {
  struct Step {
    double At;
    int RunsAfter;
  };
  // From 1.0 s on: 0.2 s after an accepted click is too soon, 0.3 s is enough again.
  const Step steps[] = {{0.1, 0}, {1.0, 1}, {1.2, 1}, {1.3, 2}, {1.59, 2}, {1.61, 3}};
  engine::Ref<engine::AudioSource> previous;
  for (const Step& s : steps) {
    ClickAt(s.At);
    EXPECT_EQ(Runs, s.RunsAfter) << "click at " << s.At;
    // Every click started a new "Click" sound, kept or not.
    Audio* audio = Audio::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(audio->sounds.empty());
    engine::AudioSource* newest = audio->sounds.back().Get();
    ASSERT_NE(newest, nullptr);
    EXPECT_NE(newest, previous.Get()) << "click at " << s.At;
    EXPECT_EQ(newest->GetGameObject()->Name, "Click");
    EXPECT_TRUE(newest->IsPlaying());
    previous = newest;
  }
  EXPECT_EQ(Logs.Errors(), 0);
}

TEST_F(XButtonTest, EverySoundOfQuickClicksIsStarted) {
  ClickAt(1.0);
  Button->Press();
  Button->Press();
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(Sounds(), 3);
}

TEST_F(XButtonTest, AnEmptySoundPlaysNothingButKeepsTheInterval) {
  Button->ClickSound.clear();
  ClickAt(1.0);
  ClickAt(1.1);
  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(World().FindObjectsOfType<Audio>().size(), 0u);
}

TEST_F(XButtonTest, AButtonWithoutActionStillSoundsAndAssignmentReplacesTheAction) {
  Button->ClickEvent = nullptr;
  ClickAt(1.0);
  EXPECT_EQ(Sounds(), 1);
  int other = 0;
  Button->ClickEvent = [&other] { ++other; };
  ClickAt(1.1);  // the click without action was never accepted, so the interval has not started
  EXPECT_EQ(other, 1);
  EXPECT_EQ(Runs, 0);
}

TEST_F(XButtonTest, ACopiedButtonClicksOnItsOwn) {
  Write("UIPanel/Btn.prefab", R"({"name": "Btn", "components": [{"type": "XButton", "clickInterval": 1.5,
      "clickSound": "", "text": "Label"}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
  engine::GameObject* made = World().Instantiate(*Assets.LoadLayout("UIPanel/Btn"), nullptr);
  auto* copy = made->GetComponent<XButton>();
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->ClickInterval, 1.5f);
  ASSERT_NE(copy->Text.Get(), nullptr);
  EXPECT_EQ(copy->Text->GetGameObject(), made->Find("Label"));
  int runs = 0;
  copy->ClickEvent = [&runs] { ++runs; };
  ClickAt(2.0);  // the fixture's button
  copy->Press();
  Rt.Advance(1.0);
  copy->Press();  // within its own 1.5 s
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Runs, 1);
}

}  // namespace
}  // namespace fwtest
