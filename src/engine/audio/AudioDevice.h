// The audio output (a runtime service): SDL_mixer on the default device, or silence where no device can
// be opened (headless runs, CI). Sources play through it; their playing state never depends on it.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct AudioClip;
namespace mixer {
struct Api;
}

class AudioDevice {
 public:
  // A sound started on a mixer channel; stale once the channel was given to another sound.
  struct Voice {
    int Channel = -1;
    uint32_t Serial = 0;
    explicit operator bool() const { return Channel >= 0; }
  };

  // Opens SDL audio and the mixer; when that fails the device runs silent and logs it once.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when sound really reaches an output.
  bool IsOpen() const { return _Open; }
  // Starts the clip on a free channel at `volume` (0..1); an empty voice when silent or undecodable.
  Voice Play(AudioClip& clip, bool loop, float volume);
  // Halts the voice if it still owns its channel.
  void Stop(Voice voice);
  // Changes the voice's volume (0..1) if it still owns its channel.
  void SetVolume(Voice voice, float volume);

 private:
  bool Owns(Voice voice) const;

  bool _Open = false;
  const mixer::Api* _Mix = nullptr;
  std::vector<uint32_t> _Serials;  // per channel: serial of the voice that started last on it
  uint32_t _NextSerial = 1;
};

}  // namespace engine
