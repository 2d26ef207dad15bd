// Delayed calls, repeating timers and routines, each optionally tied to an owner object's life.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Clock;

using TimerId = uint64_t;
using RoutineId = uint64_t;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : _Clock(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  // Calls `fn` once on the first frame at or after `seconds` from now; dropped if `owner` dies first.
  // Timers made by a timer callback are first looked at in the next frame's step.
  TimerId Delay(double seconds, std::function<void()> fn, const Object* owner = nullptr, bool realTime = false);
  // Calls `fn` every `interval` seconds (first after `firstDelay`, or `interval` when negative),
  // `count` times (negative: until cancelled). Fire times do not drift: n-th at first + n·interval.
  TimerId Repeat(double interval, std::function<void()> fn, const Object* owner = nullptr,
                 double firstDelay = -1, int count = -1, bool realTime = false);
  // Cancels a timer; unknown or finished ids are ignored.
  void Cancel(TimerId id);
  bool IsPending(TimerId id) const;

  // Runs the routine at once up to its first suspension; it stops when `owner` is destroyed.
  RoutineId Start(Routine routine, const Object* owner = nullptr);
  // Stops a routine (its frame is destroyed); safe to call from inside the routine itself.
  void Stop(RoutineId id);
  bool IsRunning(RoutineId id) const;
  // Seconds until the earliest pending timer or timed routine wait is due (0 when one waits for the next
  // frame or fixed tick, or is overdue); infinity when nothing waits on time.
  double SecondsToNextDue() const;
  // Stops every timer and routine.
  void Clear();

  // Frame steps, called by the runtime: timers and routines after the updates, and after each fixed tick.
  void Tick();
  void FixedTick();

 private:
  struct Timer {
    TimerId Id;
    double Next, Interval;
    int Remaining;  // negative: forever
    bool RealTime, HasOwner, Cancelled = false;
    std::weak_ptr<const void> Owner;
    std::function<void()> Fn;
  };
  struct Running {
    RoutineId Id;
    Routine::Handle Handle;
    bool HasOwner, Stopped = false;
    bool Resuming = false;  // inside its own step: its frame must not be destroyed yet
    std::weak_ptr<const void> Owner;
  };
  bool Due(const WaitState& w, bool fixedStep) const;
  void Resume(Running& r);
  void Reap();

  const Clock& _Clock;
  std::vector<Timer> _Timers;
  std::vector<std::unique_ptr<Running>> _Routines;
  uint64_t _NextId = 1;
};

}  // namespace engine
