// The full-screen hit of the fight presentation (a scene singleton on the object that carries the
// post-processing volume): a short burst of chromatic aberration and lens distortion shaped by an
// authored curve and stepped on fixed ticks.
#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/PostProcessVolume.h"
#include "framework/audio/AnimationCurve.h"
#include "framework/core/SceneSingleton.h"

class EffectManager : public SceneSingleton<EffectManager> {
 public:
  // Strength of the hit over time (seconds); its last key ends the effect.
  AnimationCurve ChormaticCurve;
  // Lens distortion is the curve's value times this.
  static constexpr float LensDistortionScale = 20.0f;

  // Plays the hit: the curve's value at t = 0 at once, then one step per fixed tick until the last key's
  // time, ending on the last key's value. Overlapping hits all run to their end. Nothing without keys.
  void ScreenShake();
  // Sets the chromatic-aberration intensity.
  void ChangeChromaticAberration(float value);
  // Sets the lens-distortion intensity to `value` × 20.
  void ChangeLensDistortion(float value);
  // Sets the vignette intensity.
  void ChangeVignette(float value);

  // Field: "chormaticCurve" (keys as AnimationCurve::FromJson reads them).
  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;

 protected:
  // Takes the volume on its own object (logged when there is none: the effects then write nothing).
  void Awake() override;

 private:
  engine::Routine Shake();

  engine::Ref<engine::PostProcessVolume> _Volume;
};
