// An authored curve of time (seconds) to value: keys with in and out slopes, cubic Hermite between
// them, the first and last values held outside them.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

struct AnimationCurve {
  struct Key {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;   // slope arriving at the key, value per second
    float OutTangent = 0;  // slope leaving the key
  };
  // Sorted by time.
  std::vector<Key> Keys;

  // The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;

  // Reads [[time, value], [time, value, inTangent, outTangent], ...] (keys in any order); throws
  // engine::LayoutError on any other shape.
  static AnimationCurve FromJson(const nlohmann::json& keys);
};
