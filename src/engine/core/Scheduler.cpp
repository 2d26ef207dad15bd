// Timers and routines. Due times compare with a small tolerance so a wait of 0.5 s resumes on the
// frame whose clock reads 0.5 even when the frame steps summed to 0.49999999.
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
constexpr double Eps = TimeTolerance;
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    log::Error("routine failed with an unknown exception");
  }
}

WaitAwaiter Wait(double seconds) {
  WaitAwaiter a;
  a.State.Kind = WaitKind::GameSeconds;
  a.State.Target = Runtime::Current().GetClock().GameTime() + seconds;
  return a;
}

WaitAwaiter WaitRealtime(double seconds) {
  WaitAwaiter a;
  a.State.Kind = WaitKind::RealSeconds;
  a.State.Target = Runtime::Current().GetClock().RealTime() + seconds;
  return a;
}

WaitAwaiter NextFrame() {
  WaitAwaiter a;
  a.State.Kind = WaitKind::NextFrame;
  a.State.Frame = Runtime::Current().GetClock().FrameCount();
  return a;
}

WaitAwaiter NextFixedTick() {
  WaitAwaiter a;
  a.State.Kind = WaitKind::NextFixedTick;
  return a;
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  WaitAwaiter a;
  a.State.Kind = WaitKind::Until;
  a.State.Predicate = std::move(predicate);
  return a;
}

Scheduler::~Scheduler() { Clear(); }

TimerId Scheduler::Delay(double seconds, std::function<void()> fn, const Object* owner, bool realTime) {
  return Repeat(seconds, std::move(fn), owner, seconds, 1, realTime);
}

TimerId Scheduler::Repeat(double interval, std::function<void()> fn, const Object* owner, double firstDelay,
                          int count, bool realTime) {
  double now = realTime ? _Clock.RealTime() : _Clock.GameTime();
  Timer t{_NextId++, now + (firstDelay < 0 ? interval : firstDelay), interval, count, realTime, owner != nullptr};
  t.Cancelled = count == 0;  // nothing to fire
  if (owner) t.Owner = owner->LifeToken();
  t.Fn = std::move(fn);
  _Timers.push_back(std::move(t));
  return _Timers.back().Id;
}

void Scheduler::Cancel(TimerId id) {
  for (auto& t : _Timers)
    if (t.Id == id) t.Cancelled = true;
}

bool Scheduler::IsPending(TimerId id) const {
  return std::any_of(_Timers.begin(), _Timers.end(), [id](const Timer& t) { return t.Id == id && !t.Cancelled; });
}

RoutineId Scheduler::Start(Routine routine, const Object* owner) {
  auto r = std::make_unique<Running>();
  r->Id = _NextId++;
  r->Handle = routine.Release();
  r->HasOwner = owner != nullptr;
  if (owner) r->Owner = owner->LifeToken();
  RoutineId id = r->Id;
  if (!r->Handle) return 0;
  _Routines.push_back(std::move(r));
  Resume(*_Routines.back());
  return id;
}

void Scheduler::Resume(Running& r) {
  // While it runs the routine may start others, which may stop it: its frame and entry must stay until
  // it suspends again. Resumes nest, so this is a flag per routine rather than one current id.
  r.Resuming = true;
  r.Handle.promise().Wait = {};
  r.Handle.resume();
  r.Resuming = false;
}

void Scheduler::Stop(RoutineId id) {
  for (auto& r : _Routines)
    if (r->Id == id) r->Stopped = true;
  Reap();
}

bool Scheduler::IsRunning(RoutineId id) const {
  for (auto& r : _Routines)
    if (r->Id == id) return !r->Stopped && !r->Handle.done() && !(r->HasOwner && r->Owner.expired());
  return false;
}

void Scheduler::Clear() {
  // Routines inside their own step (Clear called from one) go once they suspend; the rest go now.
  for (auto& r : _Routines) r->Stopped = true;
  _Timers.clear();
  Reap();
}

double Scheduler::SecondsToNextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Timer& t : _Timers) {
    if (t.Cancelled || (t.HasOwner && t.Owner.expired())) continue;
    next = std::min(next, t.Next - (t.RealTime ? _Clock.RealTime() : _Clock.GameTime()));
  }
  for (const auto& r : _Routines) {
    if (r->Stopped) continue;
    const WaitState& w = r->Handle.promise().Wait;
    switch (w.Kind) {
      case WaitKind::GameSeconds: next = std::min(next, w.Target - _Clock.GameTime()); break;
      case WaitKind::RealSeconds: next = std::min(next, w.Target - _Clock.RealTime()); break;
      case WaitKind::None:
      case WaitKind::NextFrame: next = 0; break;
      case WaitKind::NextFixedTick: next = std::min(next, _Clock.FixedDeltaTime()); break;
      case WaitKind::Until: break;  // nobody can say when a condition comes true
    }
  }
  return next < 0 ? 0 : next;
}

bool Scheduler::Due(const WaitState& w, bool fixedStep) const {
  switch (w.Kind) {
    case WaitKind::None: return !fixedStep;
    case WaitKind::GameSeconds: return !fixedStep && _Clock.GameTime() + Eps >= w.Target;
    case WaitKind::RealSeconds: return !fixedStep && _Clock.RealTime() + Eps >= w.Target;
    case WaitKind::NextFrame: return !fixedStep && _Clock.FrameCount() > w.Frame;
    case WaitKind::NextFixedTick: return fixedStep;
    case WaitKind::Until: return !fixedStep && w.Predicate && w.Predicate();
  }
  return false;
}

void Scheduler::Reap() {
  std::vector<std::unique_ptr<Running>> dead;
  for (auto& r : _Routines)
    if (!r->Resuming && (r->Stopped || r->Handle.done() || (r->HasOwner && r->Owner.expired())))
      dead.push_back(std::move(r));
  if (dead.empty()) return;
  std::erase(_Routines, nullptr);
  // Only now, with the list consistent: destroying a frame runs its locals' destructors, which may
  // start or stop routines themselves.
  for (auto& r : dead) r->Handle.destroy();
}

void Scheduler::Tick() {
  // Timers present at the start of the step and due now fire once; a callback may add or cancel
  // timers (its own included). Those it adds wait for the next step, so a callback re-arming itself
  // for "now" fires once a frame instead of looping within this one.
  const TimerId firstNew = _NextId;
  for (size_t i = 0; i < _Timers.size(); ++i) {
    Timer& t = _Timers[i];
    if (t.Id >= firstNew) continue;
    if (t.Cancelled || (t.HasOwner && t.Owner.expired())) { t.Cancelled = true; continue; }
    double now = t.RealTime ? _Clock.RealTime() : _Clock.GameTime();
    if (now + Eps < t.Next) continue;
    // At most one firing per frame: a repeating timer cannot fire faster than the frame rate.
    auto fn = t.Fn;
    t.Next += t.Interval;
    if (t.Remaining > 0 && --t.Remaining == 0) t.Cancelled = true;
    fn();
  }
  std::erase_if(_Timers, [](const Timer& t) { return t.Cancelled; });

  // Routines: those present at the start of the step and due now resume once.
  std::vector<RoutineId> ids;
  for (auto& r : _Routines) ids.push_back(r->Id);
  for (RoutineId id : ids) {
    auto it = std::find_if(_Routines.begin(), _Routines.end(), [id](auto& r) { return r->Id == id; });
    if (it == _Routines.end()) continue;
    Running& r = **it;
    if (r.Stopped || r.Handle.done() || (r.HasOwner && r.Owner.expired())) continue;
    if (Due(r.Handle.promise().Wait, false)) Resume(r);
  }
  Reap();
}

void Scheduler::FixedTick() {
  std::vector<RoutineId> ids;
  for (auto& r : _Routines)
    if (r->Handle.promise().Wait.Kind == WaitKind::NextFixedTick) ids.push_back(r->Id);
  for (RoutineId id : ids) {
    auto it = std::find_if(_Routines.begin(), _Routines.end(), [id](auto& r) { return r->Id == id; });
    if (it == _Routines.end()) continue;
    Running& r = **it;
    if (r.Stopped || r.Handle.done() || (r.HasOwner && r.Owner.expired())) continue;
    if (Due(r.Handle.promise().Wait, true)) Resume(r);
  }
  Reap();
}

}  // namespace engine
