// The sound player.
#include "framework/audio/Audio.h"

#include "engine/core/Runtime.h"
#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/res/ResLoader.h"

// The readers are static, so they outlast any one player. Passing an empty function returns to the
// flags kept from SettingChangeEvent.
void Audio::SetMuteSettings(std::function<bool()> isMusicMuted, std::function<bool()> isSoundMuted) {
  _MusicMuteSetting = std::move(isMusicMuted);
  _SoundMuteSetting = std::move(isSoundMuted);
}

bool Audio::IsMusicMuted() const { return _MusicMuteSetting ? _MusicMuteSetting() : _MusicMuted; }
bool Audio::IsSoundMuted() const { return _SoundMuteSetting ? _SoundMuteSetting() : _SoundMuted; }

void Audio::Awake() {
  EventManger::Instance().Register<SettingChangeEvent>(MakeDelegate<&Audio::OnSettingChange>(this));
}

void Audio::OnSingletonDestroy() {
  // The delegate is built from the same method and object as in Awake, so that it matches the
  // subscription made there.
  EventManger::Instance().UnRegister<SettingChangeEvent>(MakeDelegate<&Audio::OnSettingChange>(this));
}

// Option 1 is music and 2 is sound; other options are ignored. The flag serves sources made later
// when no reader is installed, while the setter call reaches those already live.
void Audio::OnSettingChange(const SettingChangeEvent& e) {
  if (e.SettingOption == 1) {
    _MusicMuted = e.IsMute;
    SetMusicMuted(e.IsMute);
  } else if (e.SettingOption == 2) {
    _SoundMuted = e.IsMute;
    SetSoundMuted(e.IsMute);
  }
}

engine::AudioSource* Audio::MakeSource(const std::string& name) {
  engine::GameObject* object = engine::Runtime::Current().GetScene().CreateObject(name, GetGameObject());
  auto* source = object->AddComponent<engine::AudioSource>();
  // The callers set loop, mute, clip and volume first and then call Play themselves.
  source->PlayOnAwake = false;
  return source;
}

void Audio::PlayMusic(const std::string& path, float volume) {
  // Runs before the load, so the old track ends even when the new clip is missing.
  StopMusic();
  std::shared_ptr<engine::AudioClip> clip = ResLoader::Load<engine::AudioClip>(path);
  engine::AudioSource* source = MakeSource(path);
  source->SetLoop(true);
  source->SetMute(IsMusicMuted());
  source->SetClip(std::move(clip));
  source->SetVolume(volume);
  source->Play();
  music = source;
}

void Audio::StopMusic() {
  // The handle gives null if something else has already destroyed the source, so calling this
  // repeatedly is harmless.
  if (engine::AudioSource* source = music.Get())
    engine::Runtime::Current().GetScene().DestroyImmediate(source->GetGameObject());
  music = nullptr;
}

void Audio::PlaySound(const std::string& path) {
  std::shared_ptr<engine::AudioClip> clip = ResLoader::Load<engine::AudioClip>(path);
  if (!clip) {
    Log::Error("找不到音效" + path);
    return;
  }
  PlaySound(std::move(clip));
}

void Audio::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
  if (!clip) {
    Log::Error("找不到音效");
    return;
  }
  // The name must be read here, before the clip is moved into the source below.
  engine::AudioSource* source = MakeSource(clip->Name());
  source->SetLoop(false);
  source->SetMute(IsSoundMuted());
  source->SetClip(std::move(clip));
  source->SetVolume(1.0f);
  source->Play();
  sounds.emplace_back(source);
}

void Audio::StopSound(const std::string& path) {
  for (auto& ref : sounds) {
    engine::AudioSource* source = ref.Get();
    // The entry stays in the list after the stop; Update later finds it no longer playing and
    // releases its object.
    if (source && source->Clip() && path.find(source->Clip()->Name()) != std::string::npos) source->Stop();
  }
}

void Audio::SetMusicMuted(bool isMuted) {
  if (engine::AudioSource* source = music.Get()) source->SetMute(isMuted);
}

void Audio::SetSoundMuted(bool isMuted) {
  for (auto& ref : sounds)
    if (engine::AudioSource* source = ref.Get()) source->SetMute(isMuted);
}

void Audio::Update() {
  // Entries whose source was destroyed elsewhere are dropped here too. Three sounds that finish
  // together take three frames to clear.
  for (auto it = sounds.begin(); it != sounds.end(); ++it) {
    engine::AudioSource* source = it->Get();
    if (source && source->IsPlaying()) continue;
    sounds.erase(it);
    if (source) engine::Runtime::Current().GetScene().Destroy(source->GetGameObject());
    // Leaving at once also matters because the erase has invalidated the iterator.
    return;
  }
}
