// A sequence: a timeline of tweens, intervals and callbacks that plays as one tween (it can
// loop, ease its timeline, nest in another sequence). Its elements start when the timeline
// reaches them, so each reads its start value then.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  // Made by TweenManager::NewSequence.
  explicit Sequence(TweenManager& manager);

  // ---- Building (before the sequence starts; a refused element is logged and left where it was).
  // An element must be a fresh top-level tween of the same manager (not yet stepped), not endless,
  // and not the sequence itself or one that contains it.
  // Places `tween` after everything so far (at the current duration).
  Sequence& Append(Tween& tween);
  // Starts `tween` together with the element added last: when that tween starts, after its delay
  // (time 0 when there is none).
  Sequence& Join(Tween& tween);
  // Places `tween` at `at` seconds on the timeline.
  Sequence& Insert(double at, Tween& tween);
  // Adds `seconds` of waiting after everything so far.
  Sequence& AppendInterval(double seconds);
  // Runs `fn` once when the timeline reaches the current end.
  Sequence& AppendCallback(std::function<void()> fn);
  // Runs `fn` once when the timeline reaches `at` seconds.
  Sequence& InsertCallback(double at, std::function<void()> fn);

  // The settings of Tween, keeping the sequence type for chaining.
  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetDelay(double seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
  Sequence& SetUnscaledTime(bool unscaled = true) { Tween::SetUnscaledTime(unscaled); return *this; }
  Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
  Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
  Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

  // Number of elements (tweens and callbacks).
  int ElementCount() const { return static_cast<int>(_Items.size()); }

 protected:
  double CycleDuration() const override;
  void Apply(double eased, bool silent) override;
  void JumpToLoopEdge(bool toStart) override;
  bool Alive() const override;

 private:
  struct Item {
    double At = 0;                  // place on the timeline
    std::unique_ptr<Tween> Element;  // null for a callback
    std::function<void()> Callback;
    bool Passed = false;  // callback: the timeline stands at or past it
    bool Done = false;    // tween: at its end
  };
  // False (logged) once the sequence has started.
  bool CanChange() const;
  void Place(double at, Item item);
  double ItemEnd(const Item& item) const;
  // Moves the timeline to `pos` seconds, forward or backward.
  void Seek(double pos, bool silent);

  std::vector<Item> _Items;  // by place on the timeline, in the order added among equal places
  double _IntervalEnd = 0;
  double _LastAt = 0;
  double _Pos = -1;  // before the start
};

}  // namespace engine
