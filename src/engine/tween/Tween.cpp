// Time, loops, ease and the life of a tween: everything every kind of tween shares.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// A step that spans more loops than this (a tiny loop, a long frame) skips the ones in the middle.
constexpr int MaxLoopsPerStep = 64;
}  // namespace

// Turns elapsed time into eased values and ends the tween when its time is up. Advance adds each
// step, takes off the delay and calls Goto, which starts the tween on first use, lets Locate split
// the time into loop and fraction, and plays the loops crossed through ApplyLoop and the virtual
// Apply. A tween inside a sequence is moved by the sequence calling Goto directly, so its own
// Pause, Play and Kill are refused. Advance and Kill both set _Killed before running the closing
// callbacks.
Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  _Ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  _Delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  // An endless element would give the parent sequence an infinite duration.
  if (count < 0 && _Parent) {
    log::Error("a tween inside a sequence cannot loop forever; loop the sequence instead");
    return *this;
  }
  _Loops = count < 0 ? -1 : std::max(count, 1);
  _LoopType = type;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  _Unscaled = unscaled;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  _Target = target;
  // An empty weak_ptr also reads as expired, so this flag tells "no target" from "target gone".
  _HasTarget = target != nullptr;
  _TargetLife = target ? target->LifeToken() : std::weak_ptr<const void>{};
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  _OnComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  _OnUpdate = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
  _OnKill = std::move(fn);
  return *this;
}

bool Tween::IsActive() const {
  if (_Killed) return false;
  for (const Tween* t = this; t; t = t->_Parent)
    if (t->_Killed || !t->Alive()) return false;
  return true;
}

bool Tween::IsPlaying() const {
  if (!IsActive()) return false;
  for (const Tween* t = this; t; t = t->_Parent)
    if (t->_Paused) return false;
  return true;
}

void Tween::Pause() {
  if (_Parent) {
    log::Warning("Pause on a tween inside a sequence is ignored; pause the sequence");
    return;
  }
  _Paused = true;
  // Time spent paused before the first step is not time played.
  _Fresh = false;
}

void Tween::Play() {
  if (_Parent) {
    log::Warning("Play on a tween inside a sequence is ignored; play the sequence");
    return;
  }
  _Paused = false;
}

double Tween::TotalDuration() const {
  // Infinity keeps the end test in Advance false, so an endless tween does not finish by time.
  if (_Loops < 0) return std::numeric_limits<double>::infinity();
  return CycleDuration() * _Loops;
}

double Tween::Duration(bool includeLoops) const {
  return includeLoops ? TotalDuration() : CycleDuration();
}

void Tween::Locate(double time, int& loop, double& t) const {
  double d = CycleDuration();
  // Avoids dividing by a zero length: such a tween stands at the end of its last loop at once.
  if (d <= TimeTolerance) {
    loop = _Loops > 0 ? _Loops - 1 : 0;
    t = 1;
    return;
  }
  // The exact end belongs to the last loop: with d 2 and 3 loops, time 6 gives loop 2 at t 1, not
  // a fourth loop.
  if (_Loops > 0 && time >= d * _Loops - TimeTolerance) {
    loop = _Loops - 1;
    t = 1;
    return;
  }
  // With d 2, time 5 gives loop 2 and t 0.5. A time just short of 4 also counts as loop 2, and the
  // clamp lifts its slightly negative fraction to 0.
  double whole = std::floor((time + TimeTolerance) / d);
  loop = static_cast<int>(std::max(whole, 0.0));
  t = std::clamp(time / d - whole, 0.0, 1.0);
}

void Tween::ApplyLoop(int loop, double t, bool silent) {
  // Odd yoyo loops mirror the time before easing: t 0.25 is evaluated at 0.75.
  bool backward = _LoopType == LoopType::Yoyo && loop % 2 == 1;
  Apply(Evaluate(_Ease, backward ? 1.0 - t : t), silent);
}

void Tween::Goto(double time, bool silent) {
  if (!_Started) {
    _Started = true;
    _Loop = 0;
    Begin();
  }
  int loop;
  double t;
  Locate(time, loop, t);
  bool restart = _LoopType == LoopType::Restart;
  // A jump from loop 0 to 100 resumes at 36, so loops 36 to 99 are played out before 100 is
  // applied. Backward jumps are not shortened.
  if (loop - _Loop > MaxLoopsPerStep) {
    _Loop = loop - MaxLoopsPerStep;
    if (restart) JumpToLoopEdge(true);
  }
  // Each crossed loop is applied to its end, so a sequence's callbacks there still run. Yoyo needs
  // no jump, as one loop ends where the next begins.
  while (_Loop < loop) {
    ApplyLoop(_Loop, 1.0, silent);
    ++_Loop;
    if (restart) JumpToLoopEdge(true);
  }
  while (_Loop > loop) {
    ApplyLoop(_Loop, 0.0, silent);
    --_Loop;
    if (restart) JumpToLoopEdge(false);
  }
  ApplyLoop(loop, t, silent);
  _Time = time;
  if (!silent) RunCallback(_OnUpdate);
}

void Tween::Advance(double dt) {
  _Elapsed += dt;
  // Time left over from the delay is played: delay 1, elapsed 1.2 gives 0.2.
  double time = _Elapsed - _Delay;
  if (time < -TimeTolerance) return;
  double total = TotalDuration();
  bool done = time >= total - TimeTolerance;
  Goto(done ? total : std::max(time, 0.0), false);
  // A callback inside Goto may have killed the tween, and Kill has then run OnKill already.
  if (!done || _Killed) return;
  _Completed = true;
  // Set before the callbacks, so a Kill from inside them returns early and OnKill runs once.
  _Killed = true;
  RunCallback(_OnComplete);
  RunCallback(_OnKill);
}

void Tween::Kill(bool complete) {
  if (_Parent) {
    log::Warning("Kill on a tween inside a sequence is ignored; kill the sequence");
    return;
  }
  if (_Killed) return;
  TweenManager::Busy busy(*_Manager);  // `this` stays alive until the end of this call
  _Killed = true;
  if (!Alive()) return;  // its target is gone: end silently
  if (complete && !_Completed) {
    // Lets a sequence's Seek keep running callbacks during this last move although _Killed is set.
    _Completing = true;
    if (_Loops < 0) {
      if (!_Started) Goto(0, false);
      // With no end time to go to, an endless tween finishes its current loop; an odd yoyo loop
      // therefore ends at fraction 0.
      ApplyLoop(_Loop, 1.0, false);
      RunCallback(_OnUpdate);
    } else {
      Goto(TotalDuration(), false);
    }
    _Completing = false;
    _Completed = true;
    RunCallback(_OnComplete);
  }
  RunCallback(_OnKill);
}

float Tween::RandomUnit() const { return _Manager->Random01(); }

void Tween::RunCallback(const std::function<void()>& fn) const {
  if (!fn) return;
  // A copy: the callback may replace itself (or the tween's other callbacks) while it runs.
  std::function<void()> call = fn;
  call();
}

}  // namespace engine
