// The window loop while nothing moves: it sleeps instead of running frames, wakes for the next timer,
// and the time it slept counts for the game, so timers fire when they are due; while a tween runs it
// keeps running frames. Runs the real loop in a window on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace {

struct Loop {
  engine::Application App;
  int Frames = 0;
  Loop() : App(Options()) {
    App.GetRuntime().AddHook(engine::Phase::Render, [this] { ++Frames; });
  }
  static engine::AppOptions Options() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::log::SetConsoleEnabled(false);
    engine::AppOptions o;
    o.Width = 90;
    o.Height = 160;
    return o;
  }
  engine::Scheduler& Timers() { return App.GetRuntime().GetScheduler(); }
  const engine::Clock& Clock() { return App.GetRuntime().GetClock(); }
};

TEST(WindowLoop, SleepsUntilTheNextTimerWhichFiresOnTheGamesClockAsDue) {
  Loop loop;
  double firedAt = -1, realAt = -1;
  int framesBefore = -1;
  loop.Timers().Delay(0.6, [&] {
    firedAt = loop.Clock().GameTime();
    realAt = loop.Clock().RealTime();
    framesBefore = loop.Frames;
    loop.App.GetRuntime().RequestQuit();
  });
  ASSERT_EQ(loop.App.Run(), 0);
  ASSERT_GE(firedAt, 0.6 - 1e-6) << "the timer did not fire";
  // Slow frames lose game time on purpose; a sleep must not, or every wait would come late.
  EXPECT_LT(realAt - firedAt, 0.05) << "the game's clock fell behind while the loop slept";
  // At 60 frames a second the wait would take 36 frames; asleep it takes the first, the one that
  // wakes for the timer, and a few for the settling.
  EXPECT_LE(framesBefore, 8);
}

TEST(WindowLoop, ATweenKeepsFramesComingUntilItEnds) {
  Loop loop;
  float value = 0;
  int framesAtEnd = -1;
  engine::TweenManager& tweens = loop.App.GetRuntime().Service<engine::TweenManager>();
  // The tween draws nothing, so only its own request for frames keeps the loop awake.
  tweens.To(nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3)
      .OnComplete([&] {
        framesAtEnd = loop.Frames;
        loop.App.GetRuntime().RequestQuit();
      });
  ASSERT_EQ(loop.App.Run(), 0);
  EXPECT_EQ(value, 1.0f);
  // Asleep, the loop would only wake every half second and the tween would end in one or two frames.
  EXPECT_GE(framesAtEnd, 6);
}

}  // namespace
