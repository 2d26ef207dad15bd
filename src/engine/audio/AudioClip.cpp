// Sound clips: the header readers that give a clip its length without decoding it, and the lazy
// SDL_mixer decode for when a device is open.
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include "engine/audio/MixerApi.h"

#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
uint64_t U64(const std::string& b, size_t at) { return U32(b, at) | static_cast<uint64_t>(U32(b, at + 4)) << 32; }

std::optional<AudioInfo> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

std::optional<AudioInfo> ReadWav(const std::string& b, std::string* error) {
  if (b.size() < 12 || b.compare(8, 4, "WAVE") != 0) return Fail(error, "RIFF file is not WAVE");
  uint32_t format = 0, channels = 0, rate = 0, blockAlign = 0;
  bool haveFmt = false;
  uint64_t factFrames = 0;
  bool haveFact = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint64_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return Fail(error, "WAVE fmt chunk is truncated");
      format = U16(b, body);
      channels = U16(b, body + 2);
      rate = U32(b, body + 4);
      blockAlign = U16(b, body + 12);
      haveFmt = true;
    } else if (id == "fact" && size >= 4 && body + 4 <= b.size()) {
      factFrames = U32(b, body);
      haveFact = true;
    } else if (id == "data") {
      if (!haveFmt) return Fail(error, "WAVE data chunk comes before its fmt chunk");
      if (channels == 0 || rate == 0 || blockAlign == 0) return Fail(error, "WAVE fmt chunk has a zero field");
      // A writer that never patched the size (streamed) or a cut file: count what is really there.
      uint64_t available = b.size() - body;
      if (size > available) size = available;
      constexpr uint32_t Pcm = 1, Float = 3, ALaw = 6, MuLaw = 7, Extensible = 0xFFFE;
      bool framed = format == Pcm || format == Float || format == ALaw || format == MuLaw || format == Extensible;
      uint64_t frames;
      if (framed) frames = size / blockAlign;
      else if (haveFact) frames = factFrames;
      else return Fail(error, "compressed WAVE without a fact chunk");
      return AudioInfo{static_cast<double>(frames) / rate, static_cast<int>(rate), static_cast<int>(channels)};
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
  }
  return Fail(error, "WAVE file has no data chunk");
}

// Ogg pages: "OggS", version, flags, granule position (8), serial (4), sequence (4), crc (4), segment count,
// segment table. The first packet of a Vorbis stream is the identification header with the sample rate;
// the last page's granule position is the stream's length in samples.
std::optional<AudioInfo> ReadOgg(const std::string& b, std::string* error) {
  if (b.size() < 28) return Fail(error, "Ogg file is truncated");
  size_t segments = static_cast<uint8_t>(b[26]);
  size_t packet = 27 + segments;
  if (packet + 16 > b.size()) return Fail(error, "Ogg first page is truncated");
  if (b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0) return Fail(error, "Ogg stream is not Vorbis");
  uint32_t channels = static_cast<uint8_t>(b[packet + 11]);
  uint32_t rate = U32(b, packet + 12);
  if (rate == 0 || channels == 0) return Fail(error, "Vorbis header has a zero field");
  uint32_t serial = U32(b, 14);
  for (size_t at = b.size() - 27; at > 0; --at) {
    if (b.compare(at, 4, "OggS") != 0 || b[at + 4] != 0 || U32(b, at + 14) != serial) continue;
    uint64_t granule = U64(b, at + 6);
    if (granule == UINT64_MAX) continue;  // a page on which no packet ends
    return AudioInfo{static_cast<double>(granule) / rate, static_cast<int>(rate), static_cast<int>(channels)};
  }
  return Fail(error, "Ogg stream has no final page");
}

}  // namespace

std::optional<AudioInfo> ReadAudioInfo(const std::string& bytes, std::string* error) {
  if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0) return ReadWav(bytes, error);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return ReadOgg(bytes, error);
  return Fail(error, "neither a WAVE nor an Ogg file");
}

AudioClip::AudioClip(std::string name, AudioInfo info, std::string encoded)
    : _Name(std::move(name)), _Info(info), _Encoded(std::move(encoded)) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk also takes the chunk off any channel still playing it.
  if (_Chunk) mixer::Loaded()->FreeChunk(_Chunk);  // a chunk exists only once the mixer was loaded
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string bytes, std::string* error) {
  auto info = ReadAudioInfo(bytes, error);
  if (!info) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::move(name), *info, std::move(bytes));
  clip->Chunk();  // decode now if a device is open, so the first play does not stall the frame
  return clip;
}

Mix_Chunk* AudioClip::Chunk() {
  if (_Chunk || _DecodeFailed) return _Chunk;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // No device (or the mixer not even loaded): stay encoded.
  const mixer::Api* mix = mixer::Loaded();
  if (!mix || mix->QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(_Encoded.data(), static_cast<int>(_Encoded.size()));
  _Chunk = rw ? mix->LoadWAV_RW(rw, 1) : nullptr;
  if (!_Chunk) {
    _DecodeFailed = true;
    log::Error("audio: cannot decode clip " + _Name + ": " + SDL_GetError() + "; it plays silent");
    return nullptr;
  }
  std::string().swap(_Encoded);
  return _Chunk;
}

}  // namespace engine
