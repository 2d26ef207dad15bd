// A sound asset: its length, read from the file's own header so it is known with or without an audio
// device, and the decoded samples, made by SDL_mixer once a device is open.
#pragma once
#include <memory>
#include <optional>
#include <string>

struct Mix_Chunk;

namespace engine {

// What the header of a WAV or Ogg Vorbis file says about its sound.
struct AudioInfo {
  double Length = 0;  // seconds
  int SampleRate = 0;
  int Channels = 0;
};

// Reads the length of a RIFF/WAVE (PCM, float, A-law, mu-law, or compressed with a "fact" chunk) or an
// Ogg Vorbis file from its bytes; nullopt with `error` set when the bytes are neither or are malformed.
std::optional<AudioInfo> ReadAudioInfo(const std::string& bytes, std::string* error = nullptr);

struct AudioClip {
  AudioClip(std::string name, AudioInfo info, std::string encoded);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // A clip from the bytes of a sound file, decoded at once when a device is open; null with `error` set
  // when the header cannot be read.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string bytes, std::string* error = nullptr);

  const std::string& Name() const { return _Name; }  // file name without folder and extension
  double Length() const { return _Info.Length; }
  const AudioInfo& Info() const { return _Info; }

  // The decoded samples for the open device, decoding on first use; null while no device is open or
  // when SDL_mixer cannot decode the file (logged once).
  Mix_Chunk* Chunk();

 private:
  std::string _Name;
  AudioInfo _Info;
  std::string _Encoded;  // kept until decoded
  Mix_Chunk* _Chunk = nullptr;
  bool _DecodeFailed = false;
};

}  // namespace engine
