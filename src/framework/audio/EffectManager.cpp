// The hit effect on the post-processing volume.
#include "framework/audio/EffectManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "framework/Log.h"

void EffectManager::Awake() {
  _Volume = GetGameObject()->GetComponent<engine::PostProcessVolume>();
  if (!_Volume) Log::Error("EffectManager所在物体上没有后处理体积: " + GetGameObject()->Name);
}

void EffectManager::Deserialize(const nlohmann::json& fields, engine::LayoutContext&) {
  if (auto it = fields.find("chormaticCurve"); it != fields.end() && !it->is_null())
    ChormaticCurve = AnimationCurve::FromJson(*it);
}

void EffectManager::ChangeChromaticAberration(float value) {
  if (engine::PostProcessVolume* v = _Volume.Get()) v->ChromaticAberration = value;
}

void EffectManager::ChangeLensDistortion(float value) {
  if (engine::PostProcessVolume* v = _Volume.Get()) v->LensDistortion = value * LensDistortionScale;
}

void EffectManager::ChangeVignette(float value) {
  if (engine::PostProcessVolume* v = _Volume.Get()) v->Vignette = value;
}

void EffectManager::ScreenShake() { engine::Runtime::Current().GetScheduler().Start(Shake(), this); }

engine::Routine EffectManager::Shake() {
  if (ChormaticCurve.Keys.empty()) co_return;
  // A copy: the authored curve may be changed while this hit plays.
  const AnimationCurve curve = ChormaticCurve;
  const float totalTime = curve.Keys.back().Time;
  const float finalValue = curve.Keys.back().Value;
  float time = 0;
  while (time < totalTime) {
    float v = curve.Evaluate(time);
    ChangeChromaticAberration(v);
    ChangeLensDistortion(v);
    // Each step is one fixed tick long, so the hit lasts the same at any frame rate.
    time += static_cast<float>(engine::Time::FixedDeltaTime());
    co_await engine::NextFixedTick();
  }
  ChangeChromaticAberration(finalValue);
  ChangeLensDistortion(finalValue);
}
