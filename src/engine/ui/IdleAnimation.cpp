// Keyframe sampling of the idle animation and reading its keys from a layout.
#include "engine/ui/IdleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Vec2 Mix(Vec2 a, Vec2 b, float t) { return Lerp(a, b, t); }
float Mix(float a, float b, float t) { return Lerp(a, b, t); }
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.R, b.R, t), Lerp(a.G, b.G, t), Lerp(a.B, b.B, t), Lerp(a.A, b.A, t)};
}

// The channel's value at `t`; keys are sorted by time, and before the first or after the last key the
// end value holds.
template <class T>
T Evaluate(const std::vector<IdleAnimation::Key<T>>& keys, float t, bool smooth) {
  if (t <= keys.front().Time) return keys.front().Value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const auto &a = keys[i - 1], &b = keys[i];
    if (t > b.Time) continue;
    float span = b.Time - a.Time;
    float u = span > 0 ? (t - a.Time) / span : 1.0f;
    if (smooth) u = u * u * (3 - 2 * u);
    return Mix(a.Value, b.Value, u);
  }
  return keys.back().Value;
}

template <class T, class Read>
void ReadKeys(const nlohmann::json& j, const char* key, std::vector<IdleAnimation::Key<T>>& out, Read read) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw LayoutError(std::string("field \"") + key + "\" must be a list of keys");
  out.clear();
  for (const auto& k : *it) {
    if (!k.is_object() || !k.contains("v"))
      throw LayoutError(std::string("field \"") + key + "\": a key is {\"t\": seconds, \"v\": value}");
    float t = fields::Float(k, "t", 0);
    out.push_back({t, read(k)});
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
}

}  // namespace

float IdleAnimation::LoopLength() const {
  if (Duration > 0) return Duration;
  float end = 0;
  for (auto& k : Position) end = std::max(end, k.Time);
  for (auto& k : Rotation) end = std::max(end, k.Time);
  for (auto& k : Scale) end = std::max(end, k.Time);
  for (auto& k : Tint) end = std::max(end, k.Time);
  return end;
}

void IdleAnimation::Sample(float t) {
  float length = LoopLength();
  if (length > 0) {
    t = std::fmod(t, length);
    if (t < 0) t += length;
  }
  RectTransform& rt = Transform();
  if (!Position.empty()) rt.SetAnchoredPosition(Evaluate(Position, t, Smooth));
  if (!Rotation.empty()) rt.SetRotation(Evaluate(Rotation, t, Smooth));
  if (!Scale.empty()) rt.SetLocalScale(Evaluate(Scale, t, Smooth));
  if (!Tint.empty())
    if (auto* g = GetGameObject()->GetComponent<Graphic>()) g->SetColor(Evaluate(Tint, t, Smooth));
}

void IdleAnimation::SetTime(float t) {
  float length = LoopLength();
  _Time = length > 0 ? std::fmod(std::max(0.0f, t), length) : 0;
  Sample(_Time);
}

float IdleAnimation::PeakSpeed() const {
  // How fast the rect's corners can move, in canvas units a second: eased segments peak at 1.5 times
  // their mean speed. A tint changes no place and counts as slow.
  const Vec2 size = Transform().Size();
  const float reach = 0.5f * std::sqrt(size.X * size.X + size.Y * size.Y);
  const float ease = Smooth ? 1.5f : 1.0f;
  const auto fastest = [](const auto& keys, auto distance) {
    float peak = 0;
    for (size_t i = 1; i < keys.size(); ++i)
      if (const float dt = keys[i].Time - keys[i - 1].Time; dt > 0)
        peak = std::max(peak, distance(keys[i].Value, keys[i - 1].Value) / dt);
    return peak;
  };
  const auto apart = [](Vec2 a, Vec2 b) { return (a - b).Length(); };
  const float move = fastest(Position, apart);
  const float turn = fastest(Rotation, [](float a, float b) { return std::fabs(a - b); }) * Deg2Rad * reach;
  const float grow = fastest(Scale, apart) * reach;
  return ease * (move + turn + grow);
}

void IdleAnimation::Update() {
  if (_Paused) return;
  float length = LoopLength();
  if (length <= 0) return;
  Runtime& rt = Runtime::Current();
  // Behind a modal screen's dim (or hidden by a screen over it) the pose holds: the player expects what
  // is dimmed to stand still, and the picture under the dim can then be drawn once and kept.
  if (const UiSystem* ui = rt.FindService<UiSystem>())
    if (const Graphic* g = GetGameObject()->GetComponentInChildren<Graphic>(); g && ui->Frozen(*g)) return;
  // A key held still draws nothing new, but the loop goes on; slow motion may be drawn less often.
  if (PeakSpeed() <= AmbientSpeed) rt.RequestAmbientFrame();
  else rt.RequestFrame();
  _Time = std::fmod(_Time + static_cast<float>(engine::Time::DeltaTime()), length);
  Sample(_Time);
}

void IdleAnimation::Deserialize(const nlohmann::json& j, LayoutContext&) {
  ReadKeys(j, "position", Position, [](const nlohmann::json& k) { return fields::Vector2(k, "v", {}); });
  ReadKeys(j, "rotation", Rotation, [](const nlohmann::json& k) { return fields::Float(k, "v", 0); });
  ReadKeys(j, "scale", Scale, [](const nlohmann::json& k) { return fields::Vector2(k, "v", {1, 1}); });
  ReadKeys(j, "color", Tint, [](const nlohmann::json& k) { return fields::ColorValue(k, "v", Color::White()); });
  Duration = fields::Float(j, "duration", Duration);
  Smooth = fields::Bool(j, "smooth", Smooth);
  _Paused = !fields::Bool(j, "playing", true);
}

}  // namespace engine
