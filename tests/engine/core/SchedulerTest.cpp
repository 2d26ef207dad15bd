// Timers and routines on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Runs timers and coroutines against a runtime whose clock moves only when a test advances it, so
// due times can be checked without real waiting. Callbacks and routines record the game time or
// bump a counter, and the test compares these after Advance, Step or SkipToNextDue. Tolerances
// follow the frame length, because a wait can only end on a frame.
struct Dummy : ComponentOf<Dummy> {};

// Due times add up to 0.5, 1.7, 2.9 and 4.1. The routine holds `times` by reference across its
// suspensions, so the vector has to live until the last push.
Routine Strikes(std::vector<double>& times) {
  co_await Wait(0.5);
  times.push_back(Time::GameTime());
  for (int i = 0; i < 3; ++i) {
    co_await Wait(1.2);
    times.push_back(Time::GameTime());
  }
}

TEST(SchedulerTest, RoutineWaitsLandOnTheFramesTheyShould) {
  Runtime rt;
  std::vector<double> times;
  rt.GetScheduler().Start(Strikes(times));
  rt.Advance(5.0);
  ASSERT_EQ(times.size(), 4u);
  std::vector<double> expected{0.5, 1.7, 2.9, 4.1};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(times[i], expected[i], 1.0 / 60 + 1e-6) << i;
  // 0.5 is a whole number of 60 Hz frames: it must not slip to the next frame by rounding.
  EXPECT_NEAR(times[0], 0.5, 1e-6);
}

TEST(SchedulerTest, RepeatingTimerDoesNotDriftAndDelayFiresOnce) {
  Runtime rt;
  std::vector<double> fired;
  int once = 0;
  // The first call comes after 0.5 and later ones every 1.2, with no owner and at most 4 calls. A
  // fifth would be due at 5.3, inside the 6 seconds advanced below, so the count of 4 really tests
  // the limit.
  rt.GetScheduler().Repeat(1.2, [&] { fired.push_back(Time::GameTime()); }, nullptr, 0.5, 4);
  rt.GetScheduler().Delay(0.25, [&] { ++once; });
  rt.Advance(6.0, 0.05);
  ASSERT_EQ(fired.size(), 4u);
  std::vector<double> expected{0.5, 1.7, 2.9, 4.1};
  // The allowance is one 0.05 step for every entry alike; lateness that added up from call to call
  // would use it up.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(fired[i], expected[i], 0.05 + 1e-6);
  EXPECT_EQ(once, 1);
}

TEST(SchedulerTest, OwnedRoutinesAndTimersDieWithTheirObject) {
  Runtime rt;
  GameObject* o = rt.GetScene().CreateObject("Owner");
  auto* comp = o->AddComponent<Dummy>();
  int ticks = 0, timer = 0;
  // The counter comes in as a parameter because a coroutine frame keeps its parameters but not the
  // captures of the lambda that started it.
  auto loop = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame();
    }
  };
  // The routine is owned by a component and the timer below by the object itself, so destroying
  // the object has to end both kinds.
  RoutineId id = rt.GetScheduler().Start(loop(ticks), comp);
  rt.GetScheduler().Delay(0.5, [&] { ++timer; }, o);
  EXPECT_EQ(ticks, 1) << "a routine runs to its first suspension at once";
  rt.Advance(0.1);
  int before = ticks;
  EXPECT_GT(before, 1);
  rt.GetScene().Destroy(o);
  rt.Advance(1.0);
  // Destroy waits for the end of the frame, so the routine may still get one more turn.
  EXPECT_LE(ticks, before + 1);
  EXPECT_FALSE(rt.GetScheduler().IsRunning(id));
  EXPECT_EQ(timer, 0);
}

TEST(SchedulerTest, FixedTicksRunEveryFiftiethOfASecond) {
  Runtime rt;
  int fixed = 0;
  rt.AddHook(Phase::FixedTick, [&] { ++fixed; });
  rt.Advance(1.0);
  EXPECT_EQ(fixed, 50);
  auto waiter = [](int& n) -> Routine {
    co_await NextFixedTick();
    ++n;
  };
  int after = 0;
  rt.GetScheduler().Start(waiter(after));
  rt.Step(0.01);
  EXPECT_EQ(after, 0) << "half a step accumulates no tick";
  rt.Step(0.01);
  EXPECT_EQ(after, 1);
}

TEST(SchedulerTest, StopFromInsideAndTimeScale) {
  Runtime rt;
  int n = 0;
  RoutineId self = 0;
  auto r = [](int& count, RoutineId& me) -> Routine {
    for (;;) {
      ++count;
      // `me` refers to `self`, which is assigned only once Start returns, after the first pass. By
      // the third pass it holds the real id. The routine still runs on to its co_await and is not
      // resumed from there.
      if (count == 3) Runtime::Current().GetScheduler().Stop(me);
      co_await NextFrame();
    }
  };
  self = rt.GetScheduler().Start(r(n, self));
  rt.Advance(0.5);
  EXPECT_EQ(n, 3);

  rt.GetClock().SetTimeScale(0.5);
  std::vector<double> t;
  bool done = false;
  auto w = [](bool& d) -> Routine {
    co_await Wait(1.0);
    d = true;
  };
  rt.GetScheduler().Start(w(done));
  // At half speed 1.5 seconds give 0.75 of game time, short of the 1.0 awaited; the 0.6 that
  // follows brings it to 1.05.
  rt.Advance(1.5);
  EXPECT_FALSE(done) << "game-time waits follow the time scale";
  rt.Advance(0.6);
  EXPECT_TRUE(done);
}

}  // namespace

TEST(SchedulerTest, SkippingToTheNextDueLandsOnEachWaitInOneFrameWithItsFixedTicks) {
  Runtime rt;
  std::vector<double> times;
  rt.GetScheduler().Start(Strikes(times));
  int delayed = 0, ticks = 0;
  rt.GetScheduler().Delay(3.0, [&] { ++delayed; });
  rt.AddHook(Phase::FixedTick, [&] { ++ticks; });
  // The waits end at 0.5, 1.7, 2.9, 3.0 (the delay) and 4.1: one frame each, none of them clamped.
  std::vector<double> skipped;
  for (int i = 0; i < 5; ++i) skipped.push_back(rt.SkipToNextDue(10.0));
  ASSERT_EQ(times.size(), 4u);
  std::vector<double> expected{0.5, 1.7, 2.9, 4.1};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(times[i], expected[i], 1e-9) << i;
  EXPECT_EQ(delayed, 1);
  // The fourth skip goes from the strike at 2.9 to the delay at 3.0.
  EXPECT_NEAR(skipped[3], 0.1, 1e-9);
  EXPECT_EQ(rt.GetClock().FrameCount(), 5);
  EXPECT_EQ(ticks, 205);  // 4.1 s of fixed steps, none lost to the skips
  // Nothing waits any more: the limit bounds the frame.
  EXPECT_TRUE(std::isinf(rt.GetScheduler().SecondsToNextDue()));
  EXPECT_NEAR(rt.SkipToNextDue(0.25), 0.25, 1e-12);
}
