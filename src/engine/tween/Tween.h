// A tween: something that changes over time, with delay, loops, ease and callbacks, tied to the
// life of a target. `Goto` is the one place where time becomes a loop index and a clamped t in
// [0, 1]; loops and the ease wrap what a concrete tween applies, and sequences drive their
// elements through the same call.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class Sequence;

// Restart plays each loop again from the start value; yoyo plays forward, then backward, and so on.
enum class LoopType { Restart, Yoyo };

class Tween : public Object {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  ~Tween() override;

  // ---- Settings: chainable, meant to be given before the tween starts.
  // Sets the curve (tweens start with out-quadratic, sequences with linear).
  Tween& SetEase(Ease ease);
  // Waits `seconds` before starting (the start value is read when the wait is over); negative counts as 0.
  Tween& SetDelay(double seconds);
  // Plays `count` times (−1: forever; 0 counts as 1). A tween inside a sequence cannot loop forever:
  // that is refused with an error and the count stays as it was.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs on unscaled real time instead of game time (a tween inside a sequence follows the sequence).
  Tween& SetUnscaledTime(bool unscaled = true);
  // Ties the tween to `target`: once it is destroyed the tween ends silently, no callback runs.
  // Shortcut tweens are already tied to what they animate; null unties.
  Tween& SetTarget(const Object* target);
  // Runs when the tween reaches its end (not when killed without completing, nor when its target died).
  Tween& OnComplete(std::function<void()> fn);
  // Runs after every change the tween makes.
  Tween& OnUpdate(std::function<void()> fn);
  // Runs when the tween is over: completed or killed, not when its target died.
  Tween& OnKill(std::function<void()> fn);

  // ---- Control of a running tween (ignored with a warning on a tween inside a sequence).
  // Ends the tween. complete=false: the target stays where it stands and OnComplete does not run;
  // complete=true: it jumps to its end (an endless loop: the end of the current loop) and runs
  // OnComplete. Then OnKill. Handles read null afterwards (at the end of the tween update when
  // killed from inside a tween callback). Killing twice does nothing.
  void Kill(bool complete = false);
  // Stops the clock of the tween; Play starts it again where it stood.
  void Pause();
  void Play();

  // ---- State.
  // True until the tween completed, was killed, or its target died.
  bool IsActive() const;
  // Active and not paused (waiting for its delay counts as playing).
  bool IsPlaying() const;
  bool IsComplete() const { return _Completed; }
  // Length of one loop, or of all loops (infinity when endless); the delay is not included.
  double Duration(bool includeLoops = true) const;
  double Delay() const { return _Delay; }
  int Loops() const { return _Loops; }
  Ease GetEase() const { return _Ease; }
  // What the tween is tied to, or null.
  const Object* Target() const { return _Target; }

 protected:
  Tween() = default;
  // Length of one loop in seconds.
  virtual double CycleDuration() const = 0;
  // Called once, when the tween starts: reads its start values.
  virtual void Begin() {}
  // Shows the state at an eased fraction of one loop; `silent` asks not to run callbacks.
  virtual void Apply(double eased, bool silent) = 0;
  // A restart loop jumps from one edge of a loop to the other without playing through it; only
  // stateful tweens (sequences) need to do anything.
  virtual void JumpToLoopEdge(bool toStart) {}
  // False once the target (or, for a sequence, any element's target) is destroyed.
  virtual bool Alive() const { return TargetAlive(); }
  bool TargetAlive() const { return !_HasTarget || !_TargetLife.expired(); }
  // A uniform number in [0, 1) from the manager's random source (shakes).
  float RandomUnit() const;
  bool IsNested() const { return _Parent != nullptr; }

 private:
  friend class TweenManager;
  friend class Sequence;

  // The one place where time (seconds after the delay, any direction) becomes loop and t.
  void Goto(double time, bool silent);
  void ApplyLoop(int loop, double t, bool silent);
  void Locate(double time, int& loop, double& t) const;
  double TotalDuration() const;
  // A top-level step of `dt` seconds: waits out the delay, moves, completes at the end.
  void Advance(double dt);
  void RunCallback(const std::function<void()>& fn) const;

  TweenManager* _Manager = nullptr;
  Sequence* _Parent = nullptr;
  Ease _Ease = DefaultEase;
  LoopType _LoopType = LoopType::Restart;
  int _Loops = 1;
  double _Delay = 0;
  bool _Unscaled = false, _Paused = false, _Started = false, _Completed = false, _Killed = false;
  bool _Completing = false;  // jumping to the end inside Kill(complete=true)
  bool _Fresh = true;  // not yet stepped by the manager
  bool _HasTarget = false;
  const Object* _Target = nullptr;
  std::weak_ptr<const void> _TargetLife;
  double _BornGameTime = 0, _BornRealTime = 0;
  double _Elapsed = 0;  // top level: seconds since creation, delay included
  double _Time = 0;     // seconds after the delay where the tween stands
  int _Loop = 0;
  std::function<void()> _OnComplete, _OnUpdate, _OnKill;
};

using TweenRef = Ref<Tween>;

}  // namespace engine
