// Easing curves of the tween system: the standard in/out/in-out families, evaluated through
// tweeny's curves and pinned to exactly 0 and 1 at the ends so tweens land on their end values.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,  // overshoot 1.70158 (in-out: 1.70158 × 1.525)
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when no ease is given.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased fraction at `t`: `t` is clamped to [0, 1]; 0 gives exactly 0 and 1 exactly 1
// (back and elastic curves may leave [0, 1] in between).
// Linear is exact in double (a sequence's timeline runs through it); the curves are
// evaluated in float.
double Evaluate(Ease ease, double t);

}  // namespace engine
