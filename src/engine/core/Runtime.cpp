// The frame loop of the engine, shared by the window, the headless driver and the tests.
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
Runtime* g_Current = nullptr;
}

Runtime::Runtime() : _Previous(g_Current) { g_Current = this; }

Runtime::~Runtime() {
  // Components may still reach services and the scheduler from their destroy hooks.
  _Scene.Clear();
  while (!_Services.empty()) _Services.pop_back();
  _Scheduler.Clear();
  _Hooks.clear();
  // Runtimes normally end in reverse order of creation; one that ends out of turn is unlinked from the
  // chain so that no runtime is left pointing at it.
  if (g_Current == this) {
    g_Current = _Previous;
    return;
  }
  for (Runtime* r = g_Current; r; r = r->_Previous)
    if (r->_Previous == this) {
      r->_Previous = _Previous;
      break;
    }
}

Runtime& Runtime::Current() {
  if (!g_Current) {
    log::Error("no engine runtime is current");
    std::abort();
  }
  return *g_Current;
}

bool Runtime::HasCurrent() { return g_Current != nullptr; }

int Runtime::AddHook(Phase phase, std::function<void()> fn) {
  int id = _NextHook++;
  _Hooks.push_back({id, phase, std::move(fn)});
  return id;
}

void Runtime::RemoveHook(int id) {
  std::erase_if(_Hooks, [id](const Hook& h) { return h.Id == id; });
}

void Runtime::RunHooks(Phase phase) {
  // Copy the ids first: a hook may add or remove hooks.
  std::vector<int> ids;
  for (auto& h : _Hooks)
    if (h.At == phase) ids.push_back(h.Id);
  for (int id : ids) {
    auto it = std::find_if(_Hooks.begin(), _Hooks.end(), [id](const Hook& h) { return h.Id == id; });
    if (it != _Hooks.end()) {
      auto fn = it->Fn;
      fn();
    }
  }
}

void Runtime::Step(double frameDelta, double maxDelta) { Frame(frameDelta, maxDelta); }

double Runtime::SkipToNextDue(double limit) {
  double wait = _Scheduler.SecondsToNextDue();
  if (!(wait < limit)) wait = limit;
  if (wait < 0) wait = 0;
  // One frame for the whole wait, not clamped like a slow frame: what is due fires as it would have
  // at the end of the frames it replaces, and the fixed ticks of the span all run.
  Frame(wait, wait);
  return wait;
}

void Runtime::Frame(double frameDelta, double maxDelta) {
  _FrameRequested = _AmbientRequested = false;
  _Clock.BeginFrame(frameDelta, maxDelta);
  while (_Clock.ConsumeFixedStep()) {
    _Scene.RunFixedUpdate();
    _Scheduler.FixedTick();
    RunHooks(Phase::FixedTick);
  }
  RunHooks(Phase::Input);
  _Scene.RunUpdate();
  _Scheduler.Tick();
  RunHooks(Phase::Tweens);
  _Scene.FlushDestroys();
  RunHooks(Phase::Layout);
  RunHooks(Phase::Render);
}

void Runtime::Advance(double seconds, double frameStep) {
  constexpr double eps = 1e-9;
  double left = seconds;
  while (left > eps) {
    double dt = left >= frameStep - eps ? frameStep : left;
    Step(dt);
    left -= dt;
  }
}

// --------------------------------------------------------------------------------------------- Time

void Clock::BeginFrame(double rawDelta, double maxDelta) {
  double clamped = std::clamp(rawDelta, 0.0, maxDelta);
  _UnscaledDelta = clamped;
  _DeltaTime = clamped * _TimeScale;
  _RealTime += rawDelta < 0 ? 0 : rawDelta;
  _GameTime += _DeltaTime;
  _Accumulator += _DeltaTime;
  ++_FrameCount;
}

bool Clock::ConsumeFixedStep() {
  // A tolerance keeps sums of frame steps that land on a tick boundary from missing it by rounding.
  if (_Accumulator + 1e-9 < _FixedDelta) return false;
  _Accumulator -= _FixedDelta;
  if (_Accumulator < 0) _Accumulator = 0;
  _FixedTime += _FixedDelta;
  return true;
}

double Time::DeltaTime() { return Runtime::Current().GetClock().DeltaTime(); }
double Time::UnscaledDeltaTime() { return Runtime::Current().GetClock().UnscaledDeltaTime(); }
double Time::GameTime() { return Runtime::Current().GetClock().GameTime(); }
double Time::RealTime() { return Runtime::Current().GetClock().RealTime(); }
double Time::FixedDeltaTime() { return Runtime::Current().GetClock().FixedDeltaTime(); }
double Time::TimeScale() { return Runtime::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(double scale) { Runtime::Current().GetClock().SetTimeScale(scale); }
long long Time::FrameCount() { return Runtime::Current().GetClock().FrameCount(); }

}  // namespace engine
