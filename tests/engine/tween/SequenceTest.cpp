// Sequences: placement by append, join, insert, interval and callback; start values read when
// the timeline arrives; nesting; loops; kill; refusals; death with an element's target.
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tween_test::PlainGraphic;

namespace {

// Builds sequences from tweens, intervals and callbacks, moves the fixture's clock with RunTo, and
// checks values at chosen times. Tests about transforms use objects made by Rt, while tests about
// timing alone use Plain tweens that write into the Values slots. The clock runs on within a test,
// so loops that build several sequences measure from their own t0. Callbacks count their calls or
// note Now(), and a time may be late by up to one frame.
class SequenceTest : public tween_test::TweenFixture {
 protected:
  RectTransform& Rt(const char* name) { return Make(name)->Transform(); }
  // A plain value and a linear tween of it, for timelines where only timing matters.
  std::vector<float> Values = std::vector<float>(8, 0.0f);
  // The slot must be below 8, the size of Values. With linear ease the expected value is simply
  // end * elapsed / duration. There is no target object, hence the nullptr.
  Tween& Plain(int slot, float end, float duration) {
    return tweens.To(nullptr, [this, slot] { return Values[slot]; }, [this, slot](float v) { Values[slot] = v; },
                     end, duration)
        .SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackLandWhereTheyShould) {
  RectTransform& a = Rt("A");
  RectTransform& b = Rt("B");
  RectTransform& d = Rt("D");
  RectTransform& e = Rt("E");
  auto* g = Make("C")->AddComponent<PlainGraphic>();
  std::vector<double> calls;
  double doneAt = -1;

  Sequence& s = tweens.NewSequence();
  s.Append(tweens.AnchorMove(a, {100, 0}, 0.5f).SetEase(Ease::Linear))  // 0 – 0.5
      .Join(tweens.Scale(b, 2, 0.25f).SetEase(Ease::Linear))           // 0 – 0.25
      .AppendInterval(0.25f)                                            // waits until 0.75
      .AppendCallback([&] { calls.push_back(Now()); })                  // at 0.75
      .Append(tweens.Fade(*g, 0, 0.5f))                                 // 0.75 – 1.25, default ease
      .Insert(0.2f, tweens.Rotate(d, 90, 0.2f).SetEase(Ease::Linear))   // 0.2 – 0.4
      .Join(tweens.Scale(e, 3, 0.1f).SetEase(Ease::Linear))             // with the insert: 0.2 – 0.3
      .OnComplete([&] { doneAt = Now(); });
  // The fade starts at 0.75 and takes 0.5; the inserted tweens end earlier and do not lengthen the
  // sequence.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  EXPECT_EQ(tweens.Count(), 1) << "the elements belong to the sequence now";

  RunTo(0.1);
  // 0.1 of 0.5 s gives 100 * 0.2 = 20, and the scale has gone 0.4 of the way from 1 to 2.
  EXPECT_NEAR(a.AnchoredPosition().X, 20, 1e-3);
  EXPECT_NEAR(b.LocalScale().X, 1.4f, 1e-4);
  EXPECT_EQ(d.Rotation(), 0.0f) << "an inserted tween waits for its place";
  EXPECT_EQ(e.LocalScale().X, 1.0f);
  RunTo(0.25);
  EXPECT_NEAR(a.AnchoredPosition().X, 50, 1e-3);
  EXPECT_NEAR(b.LocalScale().X, 2.0f, 1e-4);
  // 0.05 s after the insert at 0.2: a quarter of 90 degrees, and half of the way from 1 to 3.
  EXPECT_NEAR(d.Rotation(), 22.5f, 1e-3);
  EXPECT_NEAR(e.LocalScale().X, 2.0f, 1e-3);
  RunTo(0.5);
  g->SetAlpha(0.8f);  // the fade reads its start value only when the timeline reaches it
  RunTo(0.74);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(g->GetColor().A, 0.8f);
  RunTo(1.0);
  ASSERT_EQ(calls.size(), 1u);
  // A callback may not run before its place, and must run in the first frame that reaches it.
  EXPECT_GE(calls[0], 0.75 - 1e-9);
  EXPECT_LT(calls[0], 0.75 + 1.0 / 60);
  // The fade is half done, and the default out-quadratic ease makes that 0.75 of the way, so a
  // quarter of the 0.8 is left.
  EXPECT_NEAR(g->GetColor().A, 0.8f * 0.25f, 1e-3);
  RunTo(2.0);
  EXPECT_EQ(calls.size(), 1u) << "a callback runs once";
  EXPECT_EQ(g->GetColor().A, 0.0f);
  EXPECT_EQ(d.Rotation(), 90.0f);
  EXPECT_NEAR(doneAt, 1.25, 1.0 / 60 + 1e-9);
  EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(SequenceTest, CallbacksRunOnceAtTheirTimeWhateverTheFrameLength) {
  // With 0.07 no frame ends on 0.5 or 1.0, so those callbacks must be caught between two frames.
  for (double frame : {1.0 / 60, 1.0 / 30, 0.07, 0.1}) {
    double t0 = Now();
    std::vector<int> counts(3, 0);
    std::vector<double> at(3, -1);
    auto mark = [&](int i) {
      // i is captured by value because it is gone once mark returns; the vectors and t0 outlive
      // the RunTo below.
      return [&, i] {
        ++counts[i];
        at[i] = Now() - t0;
      };
    };
    tweens.NewSequence().InsertCallback(0, mark(0)).InsertCallback(0.5f, mark(1)).InsertCallback(1.0f, mark(2));
    // Twice the length of the sequence, so a repeated call would be counted.
    RunTo(t0 + 2, frame);
    const double want[] = {0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(counts[i], 1) << "frame " << frame << ", callback " << i;
      EXPECT_GE(at[i], want[i] - 1e-9) << "frame " << frame << ", callback " << i;
      EXPECT_LT(at[i], want[i] + frame + 1e-9) << "frame " << frame << ", callback " << i;
    }
  }
}

TEST_F(SequenceTest, AnEasedTimelineMovesItsCallbacks) {
  // On an out-quadratic timeline of 1 s, the place 0.75 is reached at half time.
  double at = -1;
  tweens.NewSequence().AppendInterval(1).InsertCallback(0.75f, [&] { at = Now(); }).SetEase(Ease::OutQuad);
  RunTo(1.5);
  EXPECT_NEAR(at, 0.5, 1.0 / 60 + 1e-9);
}

TEST_F(SequenceTest, DurationIsTheEndOfTheLastElementAndNestsWithLoops) {
  Sequence& inner = tweens.NewSequence();
  // The join ends later than the tween it joins, and the interval follows the later end: 0.5 +
  // 0.2.
  inner.Append(Plain(0, 1, 0.3f)).Join(Plain(1, 1, 0.5f)).AppendInterval(0.2f);
  EXPECT_FLOAT_EQ(inner.Duration(), 0.7f);
  inner.SetLoops(2);
  EXPECT_FLOAT_EQ(inner.Duration(false), 0.7f);
  EXPECT_FLOAT_EQ(inner.Duration(), 1.4f);

  Sequence& delayed = tweens.NewSequence();
  delayed.Append(Plain(2, 1, 0.2f).SetDelay(0.3f));
  EXPECT_FLOAT_EQ(delayed.Duration(), 0.5f) << "an element's delay is part of its place";

  int lastCall = 0;
  double doneAt = -1;
  Sequence& outer = tweens.NewSequence();
  // The looped inner sequence ends at 0.1 + 1.4 = 1.5. The callback at 2.0 lies beyond that and
  // stretches the outer one to 2.0.
  outer.Append(Plain(3, 1, 0.1f)).Append(inner).InsertCallback(2.0f, [&] { ++lastCall; }).OnComplete([&] {
    doneAt = Now();
  });
  EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);

  Sequence& top = tweens.NewSequence();
  top.Append(delayed).Append(outer);
  EXPECT_FLOAT_EQ(top.Duration(), 2.5f);

  // The inner timeline starts at 0.5 + 0.1 and restarts after 0.7.
  RunTo(0.75);
  // 0.15 s into the inner timeline, half of the 0.3 s tween.
  EXPECT_NEAR(Values[0], 0.5f, 1e-3);
  RunTo(1.1);
  EXPECT_EQ(Values[0], 1.0f);
  // The second loop starts at 0.6 + 0.7 = 1.3, so this is again 0.15 s into the tween.
  RunTo(1.45);
  EXPECT_NEAR(Values[0], 0.5f, 1e-3) << "the second loop plays again from the start value";
  RunTo(3);
  // The callback lies at the very end of the outer sequence, 2.5 on the top timeline, and must
  // still run.
  EXPECT_EQ(lastCall, 1);
  EXPECT_NEAR(doneAt, 2.5, 1.0 / 60 + 1e-9) << "a nested sequence completes at its end";
}

TEST_F(SequenceTest, RestartAndYoyoLoopsOfASequence) {
  // At 1.25 a restarted loop is 0.25 s in: x is 50 and the scale is back at 1. A yoyo loop runs
  // backwards and stands at place 0.75, with x still 100 and the scale 1.5. The yoyo meets the
  // callback's place at 0.6 and again at 1.4.
  struct Row {
    const char* Name;
    LoopType Type;
    std::vector<std::tuple<double, float, float>> Samples;  // time → x, scale
    float FinalX, FinalScale;
    int Calls;  // the callback at 0.6 runs on every crossing of its place
  } rows[] = {
      {"restart", LoopType::Restart, {{0.75, 100, 1.5f}, {1.25, 50, 1}, {1.75, 100, 1.5f}}, 100, 2, 2},
      {"yoyo", LoopType::Yoyo, {{0.75, 100, 1.5f}, {1.25, 100, 1.5f}, {1.75, 50, 1}}, 0, 1, 2},
  };
  for (const Row& r : rows) {
    double t0 = Now();
    RectTransform& rt = Rt(r.Name);
    int calls = 0, completions = 0;
    tweens.NewSequence()
        .Append(tweens.AnchorMove(rt, {100, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.Scale(rt, 2, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.6f, [&] { ++calls; })
        .SetLoops(2, r.Type)
        .OnComplete([&] { ++completions; });
    for (auto [at, x, scale] : r.Samples) {
      RunTo(t0 + at);
      EXPECT_NEAR(rt.AnchoredPosition().X, x, 1e-3) << r.Name << " at " << at;
      EXPECT_NEAR(rt.LocalScale().X, scale, 1e-4) << r.Name << " at " << at;
    }
    RunTo(t0 + 2.5);
    EXPECT_NEAR(rt.AnchoredPosition().X, r.FinalX, 1e-4) << r.Name;
    EXPECT_NEAR(rt.LocalScale().X, r.FinalScale, 1e-5) << r.Name;
    EXPECT_EQ(calls, r.Calls) << r.Name;
    EXPECT_EQ(completions, 1) << r.Name;
  }
}

TEST_F(SequenceTest, KillCompletesTheRestOrStopsWhereItStands) {
  for (bool complete : {false, true}) {
    double t0 = Now();
    int calls = 0, completions = 0, kills = 0;
    Sequence& s = tweens.NewSequence();
    s.Append(Plain(0, 10, 1)).AppendCallback([&] { ++calls; }).Append(Plain(1, 10, 1));
    s.OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    // The first round leaves 5 in slot 0. Start values are read only when the timeline arrives, so
    // resetting here is early enough.
    Values[0] = Values[1] = 0;
    RunTo(t0 + 0.5);
    s.Kill(complete);
    // Runs well past the planned end at 2 s, to show that a killed sequence moves nothing more.
    RunTo(t0 + 3);
    EXPECT_NEAR(Values[0], complete ? 10 : 5, 1e-3) << "complete=" << complete;
    EXPECT_NEAR(Values[1], complete ? 10 : 0, 1e-3) << "complete=" << complete;
    EXPECT_EQ(calls, complete ? 1 : 0) << "complete=" << complete;
    EXPECT_EQ(completions, complete ? 1 : 0);
    EXPECT_EQ(kills, 1);
  }
}

TEST_F(SequenceTest, RefusesElementsThatCannotJoin) {
  TweenRef playing = &Plain(0, 10, 1);
  RunTo(0.1);
  Sequence& s = tweens.NewSequence();
  // Keeps the sequence alive for 1 s without counting as an element.
  s.AppendInterval(1);
  s.Append(*playing);
  EXPECT_EQ(s.ElementCount(), 0);
  s.Append(s);
  // An endless tween has no end at which a following element could be placed.
  s.Append(Plain(1, 1, 1).SetLoops(-1));
  EXPECT_EQ(s.ElementCount(), 0);
  EXPECT_EQ(Errors().size(), 3u);
  RunTo(0.2);
  s.Append(Plain(2, 1, 1));  // the sequence has started by now
  EXPECT_EQ(s.ElementCount(), 0);
  EXPECT_EQ(Errors().size(), 4u);
  RunTo(0.6);
  EXPECT_NEAR(Values[0], 6, 1e-3) << "a refused tween plays on by itself";
}

TEST_F(SequenceTest, ASequenceEndsSilentlyWhenAnElementsTargetDies) {
  GameObject* o = Make("Icon");
  auto* g = o->AddComponent<PlainGraphic>();
  int calls = 0;
  // The move would end, and the callback run, at 0.5; the object is destroyed at 0.3, before that.
  TweenRef s = &tweens.NewSequence()
                    .Append(tweens.Move(o->Transform(), {100, 100}, 0.5f))
                    .AppendCallback([&] { g->SetAlpha(0); ++calls; })  // would touch a dead graphic
                    .OnKill([&] { ++calls; });
  RunTo(0.3);
  rt.GetScene().Destroy(o);
  RunTo(1.0);
  EXPECT_FALSE(s);
  // Both callbacks raise the same counter, so 0 shows that neither the appended callback nor
  // OnKill ran.
  EXPECT_EQ(calls, 0);
}

}  // namespace
