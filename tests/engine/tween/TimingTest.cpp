// When things land on 60 Hz frames: tweens, sequence elements and callbacks due at a time run on
// the same frame as a timer due then, chains started from completions do not drift, a join
// follows its partner's delay, and long timelines keep their precision.
#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

constexpr double Hz60 = 1.0 / 60;

class TimingTest : public tween_test::TweenFixture {
 protected:
  // Frames stepped since the fixture began (each exactly 1/60 s).
  long long Frame() { return rt.GetClock().FrameCount(); }
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(Hz60);
  }
  float Value = 0;
  Tween& Plain(float end, double duration) {
    return tweens.To(nullptr, [this] { return Value; }, [this](float v) { Value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
};

TEST_F(TimingTest, EverythingDueAtATimeRunsOnTheFrameATimerDueThenRuns) {
  // Each row makes something due `due` seconds from frame 0 and reports the frame it happened on.
  struct Row {
    const char* Name;
    double Due;
    std::function<void(TweenManager&, std::function<void()>)> Make;
  } rows[] = {
      {"a 0.1 s tween", 0.1, [](TweenManager& t, auto done) { t.To(nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.1).OnComplete(done); }},
      {"a 0.1f s tween", 0.1, [](TweenManager& t, auto done) { t.To(nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.1f).OnComplete(done); }},
      {"0.3 s delay then 0.2 s", 0.5,
       [](TweenManager& t, auto done) { t.To(nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.2).SetDelay(0.3).OnComplete(done); }},
      {"three loops of 0.35 s", 1.05,
       [](TweenManager& t, auto done) { t.To(nullptr, [] { return 0.0f; }, [](float) {}, 1, 0.35).SetLoops(3).OnComplete(done); }},
      {"a callback at 0.7 s", 0.7, [](TweenManager& t, auto done) { t.NewSequence().InsertCallback(0.7, done); }},
      {"a callback after 0.1 + 0.2 + 0.4", 0.7,
       [](TweenManager& t, auto done) {
         t.NewSequence().AppendInterval(0.1f).AppendInterval(0.2f).AppendInterval(0.4f).AppendCallback(done);
       }},
      {"the third of three appended 0.1 s tweens", 0.3,
       [](TweenManager& t, auto done) {
         auto make = [&t](double d) -> Tween& { return t.To(nullptr, [] { return 0.0f; }, [](float) {}, 1, d); };
         t.NewSequence().Append(make(0.1f)).Append(make(0.1f)).Append(make(0.1f).OnComplete(done));
       }},
      {"a sequence of 0.35 s with a delay of 0.15", 0.5,
       [](TweenManager& t, auto done) { t.NewSequence().AppendInterval(0.35).SetDelay(0.15f).OnComplete(done); }},
  };
  for (const Row& r : rows) {
    long long start = Frame();
    long long tweenFrame = -1, timerFrame = -1;
    r.Make(tweens, [&] { tweenFrame = Frame(); });
    rt.GetScheduler().Delay(r.Due, [&] { timerFrame = Frame(); });
    StepFrames(static_cast<int>(r.Due * 60) + 5);
    long long want = start + static_cast<long long>(r.Due * 60 + 0.5);
    EXPECT_EQ(timerFrame, want) << r.Name << ": the timer";
    EXPECT_EQ(tweenFrame, want) << r.Name;
  }
}

TEST_F(TimingTest, SequenceCallbacksOnFrameTimesRunOnThoseFrames) {
  // Every frame time of the first ten seconds, and late ones on a long timeline where a float
  // fraction of the whole would be tens of microseconds off.
  std::vector<int> want;
  for (int k = 1; k <= 600; ++k) want.push_back(k);
  for (int k = 5700; k <= 6000; k += 7) want.push_back(k);
  std::vector<long long> ran(want.size(), -1);
  Sequence& s = tweens.NewSequence();
  for (size_t i = 0; i < want.size(); ++i) s.InsertCallback(want[i] / 60.0, [&, i] { ran[i] = Frame(); });
  StepFrames(6001);
  int late = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    // Frame n of the clock is the one whose time reads n/60 (the sequence was made at frame 0).
    if (ran[i] != want[i]) ++late;
    EXPECT_EQ(ran[i], want[i]) << "callback at frame time " << want[i];
    if (late > 5) break;
  }
}

TEST_F(TimingTest, TenChainedTweensEndAfterTheirSummedDurations) {
  int left = 10;
  long long endFrame = -1;
  double endTime = -1;
  std::function<void()> next = [&] {
    if (--left < 0) {
      endFrame = Frame();
      endTime = Now();
      return;
    }
    Plain(10.0f - left, 0.1f).OnComplete(next);
  };
  next();
  StepFrames(80);
  EXPECT_EQ(endFrame, 60);
  EXPECT_NEAR(endTime, 1.0, 1e-9);
  EXPECT_EQ(Value, 10.0f);
}

TEST_F(TimingTest, AJoinedTweenStartsWhenTheOneItJoinsStartsAfterItsDelay) {
  float a = 0, b = 0;
  auto make = [this](float& v, double d) -> Tween& {
    return tweens.To(nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 10, d).SetEase(Ease::Linear);
  };
  Sequence& s = tweens.NewSequence();
  s.Append(make(a, 1).SetDelay(0.5)).Join(make(b, 1));
  EXPECT_DOUBLE_EQ(s.Duration(), 1.5);
  RunTo(0.25);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f) << "b waits with a";
  RunTo(1.0);
  EXPECT_NEAR(a, 5.0f, 1e-3);
  EXPECT_NEAR(b, 5.0f, 1e-3);
  RunTo(2.0);
  EXPECT_EQ(b, 10.0f);
}

}  // namespace
