// The sound player (a scene singleton): one looping music track and any number of one-shot sounds,
// each a child object with its own source, muted by the player's settings and kept in step when a
// setting changes. Finished sounds are released one per frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "framework/core/SceneSingleton.h"
#include "framework/events/Events.h"

class Audio : public SceneSingleton<Audio> {
 public:
  // The current music source, or none.
  engine::Ref<engine::AudioSource> music;
  // The live one-shot sources, in the order they started.
  std::vector<engine::Ref<engine::AudioSource>> sounds;

  // Where the stored mute settings are read when a source is made. The game installs readers of its
  // settings here; without one, the last SettingChangeEvent this player heard counts (unmuted at first).
  static void SetMuteSettings(std::function<bool()> isMusicMuted, std::function<bool()> isSoundMuted);
  bool IsMusicMuted() const;
  bool IsSoundMuted() const;

  // Replaces the music: the old music object goes at once, then a looping source of the clip at `path`
  // starts at `volume` (0..1). A missing clip is not reported: the new source plays silence.
  void PlayMusic(const std::string& path, float volume);
  // Destroys the music object, if any, at once.
  void StopMusic();
  // Loads the clip at `path` and plays it once; a missing clip logs "找不到音效" + path.
  void PlaySound(const std::string& path);
  // Plays `clip` once on a new child object named after it; none logs "找不到音效".
  void PlaySound(std::shared_ptr<engine::AudioClip> clip);
  // Stops every live sound whose clip name occurs within `path` ("Click" within "Sound/Click").
  void StopSound(const std::string& path);
  void SetMusicMuted(bool isMuted);
  void SetSoundMuted(bool isMuted);

 protected:
  // Subscribes to SettingChangeEvent (plain, without owner).
  void Awake() override;
  // Releases the first finished sound, at most one per frame.
  void Update() override;
  // Unsubscribes: a plain subscription would otherwise call a player that no longer exists.
  void OnSingletonDestroy() override;

 private:
  void OnSettingChange(const SettingChangeEvent& e);
  engine::AudioSource* MakeSource(const std::string& name);

  bool _MusicMuted = false, _SoundMuted = false;  // as last announced by SettingChangeEvent
  inline static std::function<bool()> _MusicMuteSetting, _SoundMuteSetting;
};
