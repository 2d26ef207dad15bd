// A component that plays one clip: loop, mute, volume, play, stop. Its playing state follows the clip's
// length on the game clock, so the game's sound bookkeeping is the same with or without an audio device.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Object.h"

namespace engine {

class ComponentRegistry;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  // A copy takes the settings, not the playback: a cloned source starts out stopped.
  AudioSource(const AudioSource& other);

  // Layout fields: "clip" (asset path), "loop", "mute", "volume", "playOnAwake". Read in the asset module,
  // which sits above audio; declared first so this class's vtable is emitted there.
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

  const std::shared_ptr<AudioClip>& Clip() const { return _Clip; }
  // Replaces the clip; a playing source stops first.
  void SetClip(std::shared_ptr<AudioClip> clip);
  bool Loop() const { return _Loop; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { _Loop = loop; }
  bool Mute() const { return _Mute; }
  // Silences or restores the sound at once; the playing state is unchanged.
  void SetMute(bool mute);
  float Volume() const { return _Volume; }
  // 0..1 (clamped), applied at once.
  void SetVolume(float volume);
  // Starts the clip from its beginning when the source becomes enabled.
  bool PlayOnAwake = false;

  // Starts the clip from the beginning (restarting it if playing); nothing plays without a clip.
  void Play();
  // Stops playback; IsPlaying reads false afterwards.
  void Stop();
  // True from Play until the clip's length has passed on the game clock (always, when looping) or Stop.
  bool IsPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume();

  std::shared_ptr<AudioClip> _Clip;
  bool _Loop = false;
  bool _Mute = false;
  float _Volume = 1.0f;

  bool _Playing = false;
  bool _PlayingLoop = false;  // the loop setting the current playback started with
  double _StartTime = 0;      // game time of Play
  AudioDevice::Voice _Voice;
};

// Registers "AudioSource" (defined in the asset module, beside the layout reader).
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
