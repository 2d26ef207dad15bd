// Routines: C++20 coroutines run by the scheduler on the main thread. A routine suspends with
// `co_await Wait(seconds)`, `WaitRealtime`, `NextFrame()`, `NextFixedTick()` or `WaitUntil(pred)`.
#pragma once
#include <coroutine>
#include <functional>

namespace engine {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextFixedTick, Until };

// What a suspended routine waits for; read by the scheduler.
struct WaitState {
  WaitKind Kind = WaitKind::None;
  double Target = 0;        // absolute game or real time for the timed waits
  long long Frame = 0;      // frame number at suspension for NextFrame
  std::function<bool()> Predicate;
};

class Routine {
 public:
  struct promise_type {
    WaitState Wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _Handle(h) {}
  Routine(Routine&& o) noexcept : _Handle(o._Handle) { o._Handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); _Handle = o._Handle; o._Handle = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }
  // Gives the coroutine frame to the caller (the scheduler), which then destroys it.
  Handle Release() { Handle h = _Handle; _Handle = {}; return h; }

 private:
  void Reset() { if (_Handle) _Handle.destroy(); _Handle = {}; }
  Handle _Handle;
};

// Awaitable that records a wait in the routine's promise; the scheduler resumes it when due.
struct WaitAwaiter {
  WaitState State;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().Wait = std::move(State); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame at or after `seconds` of game (scaled) time from now.
WaitAwaiter Wait(double seconds);
// The same on unscaled real time.
WaitAwaiter WaitRealtime(double seconds);
// Resumes in the next frame's routine step.
WaitAwaiter NextFrame();
// Resumes right after the next fixed-step tick.
WaitAwaiter NextFixedTick();
// Resumes on the first routine step at which the predicate holds.
WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
