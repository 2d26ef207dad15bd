// Audio sources: the game-clock playing state and the voice on the mixer that goes with it.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Keeps a sound's playing state on the game clock, apart from the mixer voice that makes it
// audible. Play records the start time and asks the device for a voice; IsPlaying compares elapsed
// game time with the clip's length and never asks the mixer. Stop, which Play, SetClip and the
// disable and destroy hooks run, ends both.
double Now() { return Runtime::Current().GetClock().GameTime(); }

// The device if one exists; stopping or muting never needs to open one.
AudioDevice* ExistingDevice() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<AudioDevice>() : nullptr;
}

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      PlayOnAwake(other.PlayOnAwake),
      _Clip(other._Clip),
      _Loop(other._Loop),
      _Mute(other._Mute),
      _Volume(other._Volume) {}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == _Clip) return;
  Stop();
  _Clip = std::move(clip);
}

void AudioSource::SetMute(bool mute) {
  _Mute = mute;
  ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
  _Volume = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (AudioDevice* device = ExistingDevice()) device->SetVolume(_Voice, _Mute ? 0.0f : _Volume);
}

void AudioSource::Play() {
  // Must come before _Voice is overwritten below: a looping sound whose voice was lost could no
  // longer be stopped.
  Stop();
  if (!_Clip) return;
  _Playing = true;
  _PlayingLoop = _Loop;
  _StartTime = Now();
  _Voice = Runtime::Current().Service<AudioDevice>().Play(*_Clip, _Loop, _Mute ? 0.0f : _Volume);
}

void AudioSource::Stop() {
  _Playing = false;
  if (AudioDevice* device = ExistingDevice()) device->Stop(_Voice);
  _Voice = {};
}

bool AudioSource::IsPlaying() const {
  if (!_Playing) return false;
  if (_PlayingLoop) return true;
  // _Clip is set here, since Play needs one and SetClip stops first. A 2 s clip started at 10
  // reads true at 11.9, false at 12.
  return Now() - _StartTime < _Clip->Length();
}

void AudioSource::OnEnable() {
  if (PlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
