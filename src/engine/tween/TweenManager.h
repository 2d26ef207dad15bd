// The tween service of a runtime: makes tweens (values through getter and setter, rect transform,
// graphic and group shortcuts, shakes, sequences), steps them in the frame's tween phase on game
// time (or real time), and ends each one with its target.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Runtime;
class RectTransform;
class Graphic;
class CanvasGroup;

class TweenManager {
 public:
  // Hooks the manager into the runtime's tween phase (created through Runtime::Service).
  explicit TweenManager(Runtime& runtime);
  // Drops every tween without running callbacks (targets may already be gone) and unhooks.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // ---- Any value. `target` (may be null) ties the tween's life to an object; the getter is read
  // when the tween starts, the setter written on every step. Duration in seconds (≤ 0: at once).
  Tween& To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
            double duration);
  Tween& To(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
            double duration);
  Tween& To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
            double duration);

  // ---- Rect transform shortcuts (tied to the transform, so to its object).
  // Moves the pivot to a world (root canvas) point.
  Tween& Move(RectTransform& rt, Vec2 world, double duration);
  // Moves the pivot to a point in the parent's local space.
  Tween& LocalMove(RectTransform& rt, Vec2 local, double duration);
  // Moves the anchored position (layout coordinates).
  Tween& AnchorMove(RectTransform& rt, Vec2 anchored, double duration);
  // Moves the anchored position's height only.
  Tween& AnchorMoveY(RectTransform& rt, float y, double duration);
  // Turns about z to `degrees`, counting whole turns: from 0, −360 is one full clockwise turn.
  Tween& Rotate(RectTransform& rt, float degrees, double duration);
  Tween& Scale(RectTransform& rt, Vec2 scale, double duration);
  Tween& Scale(RectTransform& rt, float scale, double duration) { return Scale(rt, Vec2{scale, scale}, duration); }

  // ---- Graphic and group shortcuts (tied to the component).
  // Alpha of a picture or a text, leaving its tint.
  Tween& Fade(Graphic& graphic, float alpha, double duration);
  // Alpha of a group.
  Tween& Fade(CanvasGroup& group, float alpha, double duration);
  // All four channels of a graphic's colour (its own colour, not the tint that controls set).
  Tween& ColorTo(Graphic& graphic, Color color, double duration);

  // ---- Shakes: ⌊vibrato × duration⌋ steps (at least 2) of equal time, each to a random offset
  // turned about 180° ± `randomness` degrees from the previous one, of size `strength` (falling
  // linearly to 0 with `fadeOut`); the last step returns to the start value. The timeline is
  // linear, each step eases out-quadratic.
  // Offsets of the world position, in canvas units.
  Tween& ShakePosition(RectTransform& rt, double duration, float strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
  // Offsets of the rotation about z, in degrees: each step turns by its whole size, the direction
  // only choosing which way.
  Tween& ShakeRotation(RectTransform& rt, double duration, float strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
  // Offsets added to both scale axes alike, so the picture pulses larger and smaller: as with
  // rotation, the direction only chooses the sign.
  Tween& ShakeScale(RectTransform& rt, double duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

  // An empty sequence, playing from the frame it was made in; fill it before the next tween update.
  Sequence& NewSequence();

  // ---- The running set.
  // Kills every top-level tween tied to `target` (as Tween::Kill); returns how many.
  int Kill(const Object* target, bool complete = false);
  // Number of running top-level tweens (sequences count as one).
  int Count() const;
  // Replaces the source of shake directions: a function giving uniform numbers in [0, 1).
  void SetRandomSource(std::function<float()> unit);
  // Steps every tween by the given deltas (game time, real time). A tween made since the last
  // step first moves by the time since it was made on the runtime clock. The runtime calls this
  // in its tween phase with the frame's deltas.
  void Update(double gameDelta, double realDelta);

 private:
  friend class Tween;
  friend class Sequence;
  // Holds removals back while tweens are being stepped or killed, then drops the dead ones.
  class Busy {
   public:
    explicit Busy(TweenManager& manager) : _Manager(manager) { ++_Manager._Busy; }
    ~Busy() {
      if (--_Manager._Busy == 0) _Manager.Compact();
    }
    Busy(const Busy&) = delete;

   private:
    TweenManager& _Manager;
  };

  Tween& Register(std::unique_ptr<Tween> tween);
  // Takes a fresh top-level tween out of the running set for `into`; null (logged) when refused.
  std::unique_ptr<Tween> Adopt(Tween& tween, const Sequence& into);
  float Random01();
  void Compact();

  Runtime& _Runtime;
  int _Hook = 0;
  int _Busy = 0;  // >0 while stepping or killing: removals wait for Compact
  std::vector<std::unique_ptr<Tween>> _Tweens;
  std::function<float()> _Random;
  uint64_t _RandomState = 0x9E3779B97F4A7C15ull;
};

// The current runtime's tween manager.
TweenManager& Tweens();

}  // namespace engine
