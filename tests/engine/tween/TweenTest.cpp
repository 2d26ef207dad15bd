// Single tweens: the shortcuts' end values under the default ease, eases at known times, when a
// tween starts and reads its start value, loops, full turns, kill, death with the target, pause
// and unscaled time.
#include <functional>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tween_test::PlainGraphic;

namespace {

// Drives single tweens on a live runtime stepped by hand and compares the values they write with
// closed-form results at chosen times. The clock runs on through the rows of a table, so a test
// that loops takes t0 at the top of each row and measures from there. Value is both the start the
// getter hands to the tween and the place the setter writes, so it has to go back to 0 before
// another row uses it. A TweenRef is how the tests see a tween's life: it reads null once the
// tween has been removed.
class TweenTest : public tween_test::TweenFixture {
 protected:
  // A plain value tweened from 0 to 10 over 1 s.
  float Value = 0;
  // The target is null, so these tweens are not bound to any object's life. No ease is set here,
  // which leaves the manager's default unless the caller chains SetEase. The start is whatever
  // Value holds, so 0 to 10 holds only while Value is 0.
  Tween& TweenValue(float end = 10, float duration = 1) {
    return tweens.To(nullptr, [this] { return Value; }, [this](float v) { Value = v; }, end, duration);
  }
};

// ------------------------------------------------------------------------------------- shortcuts

struct Shortcut {
  const char* Name;
  std::function<Tween&(TweenManager&, GameObject&)> Make;
  // Returns the tweened property as a flat list of floats, in the same order as End, so that one
  // loop can compare positions, angles and colours alike.
  std::function<std::vector<float>(GameObject&)> Read;
  // Holds parts the tween must leave alone too: AnchorMoveY expects {10, 100}, where 10 is the x
  // the test set beforehand, and FadeGraphic expects the red, green and blue it began with.
  std::vector<float> End;
};

std::vector<float> V(Vec2 v) { return {v.X, v.Y}; }
std::vector<float> V(Color c) { return {c.R, c.G, c.B, c.A}; }

// Each entry lasts 1 s, because the test samples all of them at 0.5 s and just after 1 s.
const Shortcut Shortcuts[] = {
    {"Move", [](TweenManager& t, GameObject& o) -> Tween& { return t.Move(o.Transform(), {300, 400}, 1); },
     [](GameObject& o) { return V(o.Transform().Position()); }, {300, 400}},
    {"LocalMove", [](TweenManager& t, GameObject& o) -> Tween& { return t.LocalMove(o.Transform(), {-40, 60}, 1); },
     [](GameObject& o) { return V(o.Transform().LocalPosition()); }, {-40, 60}},
    {"AnchorMove", [](TweenManager& t, GameObject& o) -> Tween& { return t.AnchorMove(o.Transform(), {5, -7}, 1); },
     [](GameObject& o) { return V(o.Transform().AnchoredPosition()); }, {5, -7}},
    {"AnchorMoveY", [](TweenManager& t, GameObject& o) -> Tween& { return t.AnchorMoveY(o.Transform(), 100, 1); },
     [](GameObject& o) { return V(o.Transform().AnchoredPosition()); }, {10, 100}},
    {"Rotate", [](TweenManager& t, GameObject& o) -> Tween& { return t.Rotate(o.Transform(), -90, 1); },
     [](GameObject& o) { return std::vector<float>{o.Transform().Rotation()}; }, {-90}},
    {"Scale", [](TweenManager& t, GameObject& o) -> Tween& { return t.Scale(o.Transform(), Vec2{2, 0.5f}, 1); },
     [](GameObject& o) { return V(o.Transform().LocalScale()); }, {2, 0.5f}},
    {"FadeGraphic",
     [](TweenManager& t, GameObject& o) -> Tween& { return t.Fade(*o.GetComponent<PlainGraphic>(), 0.25f, 1); },
     [](GameObject& o) { return V(o.GetComponent<PlainGraphic>()->GetColor()); }, {1, 0.5f, 0.2f, 0.25f}},
    {"FadeGroup", [](TweenManager& t, GameObject& o) -> Tween& { return t.Fade(*o.GetComponent<CanvasGroup>(), 0, 1); },
     [](GameObject& o) { return std::vector<float>{o.GetComponent<CanvasGroup>()->Alpha}; }, {0}},
    {"ColorTo",
     [](TweenManager& t, GameObject& o) -> Tween& {
       return t.ColorTo(*o.GetComponent<PlainGraphic>(), Color{0, 0, 0, 1}, 1);
     },
     [](GameObject& o) { return V(o.GetComponent<PlainGraphic>()->GetColor()); }, {0, 0, 0, 1}},
};

TEST_F(TweenTest, EveryShortcutEasesOutQuadraticallyFromItsStartToItsEndValue) {
  // A moved and scaled parent, so world, local and anchored positions all differ.
  GameObject* root = Make("Root");
  root->Transform().SetAnchoredPosition({100, 50});
  root->Transform().SetLocalScale({2, 2});
  for (const Shortcut& s : Shortcuts) {
    GameObject* o = Make(s.Name, root);
    // The start pose differs from the end values, so a tween that did nothing would fail. Rotate,
    // for instance, goes from 30 to -90 and must read 30 + 0.75 * -120 = -60 at half time.
    o->Transform().SetAnchoredPosition({10, 20});
    o->Transform().SetRotation(30);
    o->AddComponent<PlainGraphic>()->SetColor({1, 0.5f, 0.2f, 1});
    // Every object gets both components, since a row may look up either one and uses the pointer
    // unchecked.
    o->AddComponent<CanvasGroup>();
    // Has to be read before the tween is made and stepped, as the half-way value is worked out
    // from it.
    std::vector<float> start = s.Read(*o);
    double t0 = Now();
    s.Make(tweens, *o);
    RunTo(t0 + 0.5);
    std::vector<float> mid = s.Read(*o);
    // Runs one frame past the duration, so the last tween has finished and been removed by the
    // time the running set is counted.
    RunTo(t0 + 1.0 + 1.0 / 60);
    std::vector<float> end = s.Read(*o);
    // Stops here on a length mismatch, because the loop below indexes End by the size of the list
    // that was read.
    ASSERT_EQ(end.size(), s.End.size()) << s.Name;
    for (size_t i = 0; i < end.size(); ++i) {
      // Out-quadratic is three quarters of the way at half time.
      EXPECT_NEAR(mid[i], start[i] + 0.75f * (s.End[i] - start[i]), 1e-3) << s.Name << " [" << i << "]";
      EXPECT_NEAR(end[i], s.End[i], 1e-4) << s.Name << " [" << i << "]";
    }
  }
  EXPECT_EQ(tweens.Count(), 0) << "finished tweens leave the running set";
}

TEST_F(TweenTest, TheEaseShapesTheWayAtKnownTimes) {
  struct Row {
    Ease Which;
    // For example, out-quad gives 1 - 0.7 * 0.7 = 0.51 and in-cubic 0.3 cubed = 0.027. In-back is
    // negative here, so Value must be free to dip below its start, to about -0.8.
    float At03;  // the curve's closed form at t = 0.3
  } rows[] = {{Ease::Linear, 0.3f}, {Ease::OutQuad, 0.51f}, {Ease::OutBounce, 0.680625f},
              {Ease::InBack, -0.0801995f}, {Ease::InOutExpo, 0.03125f}, {Ease::InCubic, 0.027f}};
  for (const Row& r : rows) {
    double t0 = Now();
    // The row before left Value at 10; without the reset this tween would run from 10 to 10 and
    // show no curve.
    Value = 0;
    TweenValue(10, 1).SetEase(r.Which);
    RunTo(t0 + 0.3);
    EXPECT_NEAR(Value, 10 * r.At03, 1e-3) << static_cast<int>(r.Which);
    RunTo(t0 + 1.0);
    // Compared exactly: the last step must land on the end value itself, not on a rounded
    // interpolation.
    EXPECT_EQ(Value, 10.0f) << static_cast<int>(r.Which);
  }
}

// ---------------------------------------------------------------------------------- start and time

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  GameObject* o = Make("Fade");
  auto* g = o->AddComponent<PlainGraphic>();
  double completedAt = -1;
  tweens.Fade(*g, 0, 1).SetDelay(1).OnComplete([&] { completedAt = Now(); });
  RunTo(0.5);
  EXPECT_EQ(g->GetColor().A, 1.0f) << "nothing moves during the delay";
  g->SetAlpha(0.6f);  // changed by someone else before the tween starts
  // The delay ends here, so the start value is taken now, after the change to 0.6.
  RunTo(1.0);
  EXPECT_NEAR(g->GetColor().A, 0.6f, 1e-6);
  // Half way through the fade a quarter of the distance is left: 0.6 * 0.25 = 0.15. A start value
  // captured at creation would give 0.25.
  RunTo(1.5);
  EXPECT_NEAR(g->GetColor().A, 0.6f * 0.25f, 1e-4) << "from the value at the start, not at creation";
  RunTo(2.0);
  EXPECT_EQ(g->GetColor().A, 0.0f);
  EXPECT_NEAR(completedAt, 2.0, 1e-9) << "1 s of delay and 1 s of fade end on the frame at 2 s";
}

TEST_F(TweenTest, ATweenCountsFromTheMomentItWasMade) {
  // Made inside a frame (a timer at 0.25 s) and between frames (at 0.5 s): each ends exactly its
  // duration later, not a frame early or late.
  double timerTweenDone = -1, betweenDone = -1;
  // The tween is created while the runtime is in the middle of a step, so the frame that makes it
  // must not also count as elapsed time for it: 0.25 + 0.5 = 0.75.
  rt.GetScheduler().Delay(0.25, [&] { TweenValue(10, 0.5f).OnComplete([&] { timerTweenDone = Now(); }); });
  RunTo(0.5);
  // A separate variable is needed, since the tween made by the timer keeps writing Value until
  // 0.75 s.
  float other = 0;
  tweens.To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1, 0.5f)
      .OnComplete([&] { betweenDone = Now(); });
  RunTo(1.2);
  EXPECT_NEAR(timerTweenDone, 0.75, 1e-9);
  EXPECT_NEAR(betweenDone, 1.0, 1e-9);
}

// ----------------------------------------------------------------------------------------- loops

TEST_F(TweenTest, RestartAndYoyoLoops) {
  struct Row {
    const char* Name;
    int Loops;
    LoopType Type;
    Ease Curve;
    std::vector<std::pair<double, float>> Samples;  // time → value, for a 1 s tween from 0 to 10
    // Loops times the 1 s duration. Final depends on the direction of the last loop: a yoyo with
    // an even count ends back at 0, with an odd count at 10.
    double Total;
    float Final;
  } rows[] = {
      {"restart×3", 3, LoopType::Restart, Ease::Linear, {{0.25, 2.5f}, {1.25, 2.5f}, {1.75, 7.5f}, {2.5, 5}}, 3, 10},
      {"yoyo×2 there and back", 2, LoopType::Yoyo, Ease::Linear, {{0.25, 2.5f}, {1.25, 7.5f}, {1.75, 2.5f}}, 2, 0},
      {"yoyo×3 ends forward", 3, LoopType::Yoyo, Ease::Linear, {{1.25, 7.5f}, {2.25, 2.5f}}, 3, 10},
      // Backward plays the same curve in reverse: out-bounce at 0.5 is 0.765625.
      {"yoyo×2 out-bounce", 2, LoopType::Yoyo, Ease::OutBounce, {{0.5, 7.65625f}, {1.5, 7.65625f}}, 2, 0},
  };
  for (const Row& r : rows) {
    double t0 = Now(), doneAt = -1;
    int completions = 0;
    Value = 0;
    // Completion belongs to the whole run and not to each loop, which is why the count must be 1
    // even after three loops.
    TweenValue(10, 1).SetEase(r.Curve).SetLoops(r.Loops, r.Type).OnComplete([&] {
      ++completions;
      doneAt = Now();
    });
    // Samples have to be in rising order, because RunTo only steps forward. At 1.25 s a restart is
    // a quarter into its second loop and reads 2.5, while a yoyo is a quarter of the way back and
    // reads 7.5.
    for (auto [at, expected] : r.Samples) {
      RunTo(t0 + at);
      EXPECT_NEAR(Value, expected, 1e-3) << r.Name << " at " << at;
    }
    RunTo(t0 + r.Total + 0.1);
    EXPECT_NEAR(Value, r.Final, 1e-6) << r.Name;
    EXPECT_EQ(completions, 1) << r.Name;
    EXPECT_NEAR(doneAt - t0, r.Total, 1.0 / 60 + 1e-9) << r.Name;
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool completed = false;
  TweenRef t = &TweenValue(10, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { completed = true; });
  // With -1 loops the total length has no end, and Duration reports that as infinity.
  EXPECT_TRUE(std::isinf(t->Duration()));
  // Ten whole loops and a quarter of the next, so the linear value is back at 2.5.
  RunTo(10.25);
  EXPECT_TRUE(t && t->IsPlaying());
  EXPECT_FALSE(completed);
  EXPECT_NEAR(Value, 2.5f, 1e-3);
}

TEST_F(TweenTest, MinusThreeSixtyTurnsAFullTurnThroughMinusOneEighty) {
  GameObject* spin = Make("Spin");
  GameObject* even = Make("Even");
  tweens.Rotate(spin->Transform(), -360, 0.5f);  // the cultivate spin, default ease
  tweens.Rotate(even->Transform(), -360, 0.5f).SetEase(Ease::Linear);
  float previous = 0;
  bool passedHalf = false;
  // Forty frames are about 0.67 s, enough to see both 0.5 s turns finish.
  for (int frame = 0; frame < 40; ++frame) {
    rt.Step(1.0 / 60);
    float r = spin->Transform().Rotation();
    // The angle is read unwrapped, running from 0 down to -360; the small slack only absorbs
    // rounding.
    EXPECT_LE(r, previous + 1e-4) << "frame " << frame << ": it must keep turning clockwise";
    // The window is 20 degrees wide because the default ease turns about 17 degrees a frame near
    // the half turn, so at least one frame falls inside. A turn by the shortest way would never
    // get here, as -360 and 0 are the same heading.
    passedHalf = passedHalf || (r < -170 && r > -190);
    previous = r;
    // Frame 14 is the fifteenth step, and 15/60 is 0.25 s, half of the linear turn.
    if (frame == 14) {
      EXPECT_NEAR(even->Transform().Rotation(), -180, 1e-3) << "at 0.25 s";
    }
  }
  EXPECT_TRUE(passedHalf);
  EXPECT_EQ(spin->Transform().Rotation(), -360.0f);
  EXPECT_EQ(even->Transform().Rotation(), -360.0f);
}

// ------------------------------------------------------------------------------------ kill and life

TEST_F(TweenTest, KillLeavesTheValueOrCompletesIt) {
  struct Row {
    // False freezes the value where it stands; true jumps to the end value and runs OnComplete.
    // OnKill runs once in both cases.
    bool Complete;
    float Expected;
    int Completions;
  } rows[] = {{false, 7.5f, 0}, {true, 10.0f, 1}};
  for (const Row& r : rows) {
    double t0 = Now();
    Value = 0;
    int completions = 0, kills = 0;
    TweenRef t = &TweenValue(10, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    RunTo(t0 + 0.5);
    ASSERT_NEAR(Value, 7.5f, 1e-3);
    // Called between steps, so the tween is removed at once and the handle is already null on the
    // next line.
    t->Kill(r.Complete);
    EXPECT_FALSE(t) << "the handle reads null once the tween is gone";
    EXPECT_NEAR(Value, r.Expected, 1e-3) << "complete=" << r.Complete;
    RunTo(t0 + 2);
    EXPECT_NEAR(Value, r.Expected, 1e-3) << "nothing moves after the kill";
    EXPECT_EQ(completions, r.Completions) << "complete=" << r.Complete;
    EXPECT_EQ(kills, 1) << "complete=" << r.Complete;
  }
}

TEST_F(TweenTest, KillFromInsideACallbackWaitsForTheEndOfTheStep) {
  int kills = 0;
  float other = 0;
  TweenRef victim = &tweens.To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1, 1)
                         .OnKill([&] { ++kills; });
  TweenValue(10, 0.2f).OnComplete([&] {
    // This runs while the manager is stepping its tweens, so the kill only marks the victim
    // inactive; removal waits until the step is over, and the handle stays usable until then.
    victim->Kill();
    EXPECT_TRUE(victim) << "still there while tweens are being stepped";
    EXPECT_FALSE(victim->IsActive());
    victim->Kill();  // twice does nothing
  });
  RunTo(0.5);
  EXPECT_FALSE(victim);
  EXPECT_EQ(kills, 1);
  // A kill without the complete flag must not jump to the end value.
  EXPECT_LT(other, 1.0f);
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  tweens.Move(a->Transform(), {50, 0}, 1);
  tweens.Rotate(a->Transform(), 90, 1);
  TweenRef other = &tweens.Scale(b->Transform(), 2, 1);
  RunTo(0.5);
  // Both tweens were registered under A's transform, so its address finds them, and the return
  // value is how many were ended. Passing true completes them, which puts the rotation at 90 half
  // a second early.
  EXPECT_EQ(tweens.Kill(&a->Transform(), true), 2);
  EXPECT_EQ(a->Transform().Rotation(), 90.0f);
  EXPECT_TRUE(other && other->IsPlaying());
  EXPECT_EQ(tweens.Count(), 1);
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTarget) {
  struct Row {
    const char* Name;
    std::function<void(Scene&, GameObject*)> Destroy;
    // False when only the graphic goes: the fade loses its target, but the move is bound to the
    // transform and must still finish.
    bool ObjectDies;
  } rows[] = {
      {"object at the end of the frame", [](Scene& s, GameObject* o) { s.Destroy(o); }, true},
      {"object at once", [](Scene& s, GameObject* o) { s.DestroyImmediate(o); }, true},
      {"the graphic alone", [](Scene& s, GameObject* o) { s.DestroyImmediate(o->GetComponent<PlainGraphic>()); },
       false},
  };
  for (const Row& r : rows) {
    GameObject* o = Make("Doomed");
    auto* g = o->AddComponent<PlainGraphic>();
    // Updates add 1 while completion and kill add 100, so one counter shows a stray final callback
    // as well as extra updates.
    int fadeCalls = 0, moveDone = 0;
    double t0 = Now();
    TweenRef fade = &tweens.Fade(*g, 0, 1)
                         .OnUpdate([&] { ++fadeCalls; })
                         .OnComplete([&] { fadeCalls += 100; })
                         .OnKill([&] { fadeCalls += 100; });
    TweenRef move = &tweens.Move(o->Transform(), {10, 10}, 1).OnComplete([&] { ++moveDone; });
    RunTo(t0 + 0.3);
    r.Destroy(rt.GetScene(), o);
    // Taken right after the destroy call, so only callbacks that come later are counted.
    int before = fadeCalls;
    RunTo(t0 + 2);
    // An end-of-frame destroy lets the fade step once more in that frame; then nothing.
    EXPECT_LE(fadeCalls - before, r.ObjectDies && std::string(r.Name).find("end") != std::string::npos ? 1 : 0)
        << r.Name << ": no callback runs for a dead target";
    EXPECT_FALSE(fade) << r.Name;
    if (r.ObjectDies) {
      EXPECT_FALSE(move) << r.Name;
    }
    EXPECT_EQ(moveDone, r.ObjectDies ? 0 : 1) << r.Name << ": the live target's tween goes on";
  }
  EXPECT_EQ(tweens.Count(), 0);
}

// ---------------------------------------------------------------------------------- pause and time

TEST_F(TweenTest, PauseStopsTheClockAndPlayGoesOnWhereItStood) {
  TweenRef t = &TweenValue(10, 1).SetEase(Ease::Linear);
  RunTo(0.25);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_TRUE(t->IsActive());
  // The 0.75 s spent paused do not count. After Play at 1.0 s the tween has 0.25 s behind it, so
  // it reads 7.5 at 1.5 s and ends at 1.75 s.
  RunTo(1.0);
  EXPECT_NEAR(Value, 2.5f, 1e-3);
  t->Play();
  EXPECT_TRUE(t->IsPlaying());
  RunTo(1.5);
  EXPECT_NEAR(Value, 7.5f, 1e-3);
  RunTo(1.8);
  EXPECT_FALSE(t);
  EXPECT_EQ(Value, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
  float scaled = 0;
  tweens.To(nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
  TweenValue(10, 1).SetEase(Ease::Linear).SetUnscaledTime();
  rt.GetClock().SetTimeScale(0);
  // Steps by count because RunTo waits for game time, which stands still at scale 0, and would
  // loop forever. Thirty frames are 0.5 s of unscaled time, half of the linear way.
  for (int i = 0; i < 30; ++i) rt.Step(1.0 / 60);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_NEAR(Value, 5.0f, 1e-3);
}

}  // namespace
