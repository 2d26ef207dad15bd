// Hermite evaluation and the layout form of a curve.
#include "framework/audio/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/LayoutContext.h"

float AnimationCurve::Evaluate(float time) const {
  if (Keys.empty()) return 0;
  if (time <= Keys.front().Time) return Keys.front().Value;
  if (time >= Keys.back().Time) return Keys.back().Value;
  // Finds the first key later than time. The early returns leave only times strictly inside the
  // curve, so with sorted keys both neighbours exist.
  auto next = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Key& k) { return t < k.Time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  float dt = b.Time - a.Time;
  if (dt <= 0) return b.Value;
  float s = (time - a.Time) / dt, s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per second, so dt scales them to the unit interval. With flat keys (0, 0)
  // and (2, 4), time 1 gives s = 0.5, h01 = 0.5 and the value 2.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& keys) {
  if (!keys.is_array()) throw engine::LayoutError("a curve must be an array of keys");
  AnimationCurve curve;
  for (const auto& k : keys) {
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      throw engine::LayoutError("a curve key must be [time, value] or [time, value, inTangent, outTangent]");
    for (const auto& n : k)
      if (!n.is_number()) throw engine::LayoutError("a curve key holds numbers only, not " + k.dump());
    // A two-number key keeps both tangents at 0, so the curve is flat there.
    Key key{k[0].get<float>(), k[1].get<float>()};
    if (k.size() == 4) {
      key.InTangent = k[2].get<float>();
      key.OutTangent = k[3].get<float>();
    }
    curve.Keys.push_back(key);
  }
  // Stable, so keys sharing a time keep their authored order and can form a step.
  std::stable_sort(curve.Keys.begin(), curve.Keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
  return curve;
}
