// An idle animation: looping keyframes on the anchored position, rotation, scale and the colour of
// the graphic on the same object, played on game time; it can be paused and resumed where it stood.
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class IdleAnimation : public ComponentOf<IdleAnimation> {
 public:
  template <class T>
  struct Key {
    float Time;  // seconds into the loop
    T Value;
  };
  // Each channel with keys drives its property; a channel without keys leaves it alone.
  std::vector<Key<Vec2>> Position;
  std::vector<Key<float>> Rotation;
  std::vector<Key<Vec2>> Scale;
  std::vector<Key<Color>> Tint;
  float Duration = 0;   // loop length; 0 = the time of the last key
  bool Smooth = true;   // ease in and out between keys (else linear)

  void Pause() { _Paused = true; }
  void Resume() { _Paused = false; }
  bool IsPaused() const { return _Paused; }
  float Time() const { return _Time; }
  // Jumps to `t` seconds into the loop and applies that pose.
  void SetTime(float t);
  float LoopLength() const;
  // Applies the pose at `t` seconds (wrapped into the loop).
  void Sample(float t);
  // The fastest the animation moves its rect's corners, in canvas units per second.
  float PeakSpeed() const;
  // Up to this speed (a pixel or so a frame at the window loop's ambient rate on a phone) the
  // animation is ambient motion, drawn at that lower rate; faster ones ask for every frame.
  static constexpr float AmbientSpeed = 20;

  // Fields: "position", "rotation", "scale", "color" (lists of {"t": seconds, "v": value}), "duration",
  // "smooth", "playing".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void Update() override;

 private:
  float _Time = 0;
  bool _Paused = false;
};

}  // namespace engine
