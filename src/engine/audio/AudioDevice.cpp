// SDL_mixer behind the audio service: opening, channels that grow when every one is busy, and voices
// that only touch a channel while it still plays their sound.
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerApi.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int StartChannels = 16;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning(std::string("audio: no audio device (") + SDL_GetError() + "); sounds run silent");
    return;
  }
  _Mix = mixer::Load();
  if (!_Mix) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  _Mix->Init(MIX_INIT_OGG);
  if (_Mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warning(std::string("audio: cannot open the audio device (") + SDL_GetError() + "); sounds run silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  _Open = true;
  _Serials.assign(_Mix->AllocateChannels(std::max(StartChannels, _Mix->AllocateChannels(-1))), 0);
}

AudioDevice::~AudioDevice() {
  if (!_Open) return;
  // Only this device's voices: another runtime (tests nest them) may share the mixer.
  for (int ch = 0; ch < static_cast<int>(_Serials.size()); ++ch)
    if (_Serials[ch] != 0) _Mix->HaltChannel(ch);
  // No Mix_Quit: decoder set-up is process-wide and cheap to keep.
  _Mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::Voice AudioDevice::Play(AudioClip& clip, bool loop, float volume) {
  if (!_Open) return {};
  Mix_Chunk* chunk = clip.Chunk();
  if (!chunk) return {};
  int channel = _Mix->GroupAvailable(-1);
  if (channel < 0) {
    // Every channel busy: there is no cap on simultaneous sounds, so make room instead of dropping one.
    int count = _Mix->AllocateChannels(-1);
    _Mix->AllocateChannels(count * 2);
    channel = count;
  }
  if (static_cast<int>(_Serials.size()) <= channel) _Serials.resize(_Mix->AllocateChannels(-1), 0);
  // Volume first, so the first samples do not sound at the channel's previous volume.
  _Mix->Volume(channel, MixVolume(volume));
  if (_Mix->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
    log::Error("audio: cannot play " + clip.Name() + ": " + SDL_GetError());
    return {};
  }
  Voice v{channel, _NextSerial++};
  _Serials[channel] = v.Serial;
  return v;
}

bool AudioDevice::Owns(Voice voice) const {
  return _Open && voice.Channel >= 0 && voice.Channel < static_cast<int>(_Serials.size()) &&
         _Serials[voice.Channel] == voice.Serial;
}

void AudioDevice::Stop(Voice voice) {
  if (!Owns(voice)) return;
  _Mix->HaltChannel(voice.Channel);
  _Serials[voice.Channel] = 0;
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (Owns(voice)) _Mix->Volume(voice.Channel, MixVolume(volume));
}

}  // namespace engine
