// The sequence timeline: placing elements, and moving the timeline forward or backward so that
// each element starts when reached and each callback runs once per crossing.
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Plays a sorted list of tweens and callbacks as one tween. The building calls place items by time
// and are refused once the sequence has started. While it plays, the base class's Goto hands Apply
// an eased fraction, Apply scales it to seconds, and Seek brings the items to that time, calling
// Goto on each tween reached. JumpToLoopEdge silently moves the timeline to either end between
// loops.
Sequence::Sequence(TweenManager& manager) {
  _Manager = &manager;
  // The timeline itself runs evenly; its elements bring their own curves.
  Tween::SetEase(Ease::Linear);
}

bool Sequence::CanChange() const {
  if (_Started) {
    log::Error("a sequence cannot change once it has started");
    return false;
  }
  return true;
}

void Sequence::Place(double at, Item item) {
  item.At = std::max(at, 0.0);
  // upper_bound inserts behind equal times: adding 2 to items at 1, 2, 2 gives index 3. Seek walks
  // in this order, so callbacks at the same time run as added.
  auto pos = std::upper_bound(_Items.begin(), _Items.end(), item.At,
                              [](double t, const Item& i) { return t < i.At; });
  _Items.insert(pos, std::move(item));
  _LastAt = std::max(at, 0.0);
}

Sequence& Sequence::Insert(double at, Tween& tween) {
  if (!CanChange()) return *this;
  std::unique_ptr<Tween> owned = _Manager->Adopt(tween, *this);
  if (!owned) return *this;
  owned->_Parent = this;
  // Read before the move below empties `owned`.
  double delay = owned->_Delay;
  Item item;
  item.Element = std::move(owned);
  Place(at, std::move(item));
  // A joined tween goes with this one as it moves, not while it still waits.
  _LastAt = std::max(at, 0.0) + delay;
  return *this;
}

Sequence& Sequence::Append(Tween& tween) { return Insert(CycleDuration(), tween); }

Sequence& Sequence::Join(Tween& tween) { return Insert(_LastAt, tween); }

Sequence& Sequence::AppendInterval(double seconds) {
  if (!CanChange()) return *this;
  double end = CycleDuration();
  _LastAt = end;
  // An interval is no item; it only raises the end. After a 2 s tween, an interval of 1 makes the
  // duration 3, where the next Append lands, while Join would start at 2.
  _IntervalEnd = end + std::max(seconds, 0.0);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(CycleDuration(), std::move(fn)); }

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
  if (!CanChange()) return *this;
  Item item;
  item.Callback = std::move(fn);
  Place(at, std::move(item));
  return *this;
}

double Sequence::ItemEnd(const Item& item) const {
  if (!item.Element) return item.At;
  // At 1 with delay 0.5 and two loops of 2 s, the item ends at 5.5.
  return item.At + item.Element->_Delay + item.Element->TotalDuration();
}

double Sequence::CycleDuration() const {
  double end = _IntervalEnd;
  for (const Item& i : _Items) end = std::max(end, ItemEnd(i));
  return end;
}

bool Sequence::Alive() const {
  if (!TargetAlive()) return false;
  for (const Item& i : _Items)
    if (i.Element && !i.Element->Alive()) return false;
  return true;
}

void Sequence::Apply(double eased, bool silent) {
  double d = CycleDuration();
  // Back and elastic eases can overshoot: on a 10 s timeline, 1.1 gives 11 and is held at 10.
  Seek(std::clamp(eased * d, 0.0, d), silent);
}

void Sequence::JumpToLoopEdge(bool toStart) {
  if (!toStart) {
    Seek(CycleDuration(), true);
    return;
  }
  Seek(0, true);
  // Seek(0) leaves a callback at time 0 marked as passed, so without this reset it would not run
  // in the next loop. A _Pos of -1 makes the next Seek go forward, even to 0.
  for (Item& i : _Items) i.Passed = i.Done = false;
  _Pos = -1;
}

void Sequence::Seek(double pos, bool silent) {
  const Tween* root = this;
  while (root->_Parent) root = root->_Parent;
  // A callback may kill the sequence (then nothing more moves) or destroy what it animates.
  auto stopped = [root] { return (root->_Killed && !root->_Completing) || !root->Alive(); };

  if (pos >= _Pos) {
    for (size_t n = 0; n < _Items.size(); ++n) {
      Item& item = _Items[n];
      if (!item.Element) {
        if (item.Passed || item.At > pos + TimeTolerance) continue;
        item.Passed = true;
        if (silent) continue;
        // An earlier item's callback may have ended the sequence during this same pass.
        if (stopped()) return;
        RunCallback(item.Callback);
        if (stopped()) return;
        continue;
      }
      Tween& el = *item.Element;
      double start = item.At + el._Delay;
      if (item.Done || start > pos + TimeTolerance) continue;
      double total = el.TotalDuration();
      // With start 1 and total 2, pos 2.5 puts the element at 1.5, while pos 3.2 puts it exactly
      // at 2 and marks it done.
      bool end = pos - start >= total - TimeTolerance;
      el.Goto(end ? total : std::max(pos - start, 0.0), silent);
      if (!end) continue;
      item.Done = true;
      // Goto does not record completion as Advance does, so it happens here, without killing the
      // element, which the next loop plays again.
      el._Completed = true;
      if (!silent) el.RunCallback(el._OnComplete);
    }
  } else {
    // Reverse order undoes later items first, so where two tweens move the same value the earlier
    // one has the last word.
    for (size_t n = _Items.size(); n-- > 0;) {
      Item& item = _Items[n];
      if (!item.Element) {
        if (!item.Passed || item.At <= pos + TimeTolerance) continue;
        item.Passed = false;
        if (silent) continue;
        if (stopped()) return;
        RunCallback(item.Callback);
        if (stopped()) return;
        continue;
      }
      Tween& el = *item.Element;
      // Never reached, so there is nothing to undo, and Goto would start it too early.
      if (!el._Started) continue;
      double start = item.At + el._Delay;
      double total = el.TotalDuration();
      if (item.Done && pos - start >= total - TimeTolerance) continue;
      double local = std::clamp(pos - start, 0.0, total);
      if (local == 0 && el._Time == 0 && el._Loop == 0 && !item.Done) continue;  // already back at its start
      el.Goto(local, silent);
      item.Done = false;
      el._Completed = false;
    }
  }
  _Pos = pos;
}

}  // namespace engine
