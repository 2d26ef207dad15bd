// Sound files written by the tests themselves: RIFF/WAVE with chosen fields and chunks, and the two Ogg
// pages that carry what a length reader looks at.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace sound_bytes {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}
inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string s = id;
  Put32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() & 1) s += '\0';
  return s;
}

struct Wav {
  uint32_t Format = 1;  // PCM
  uint32_t Channels = 1;
  uint32_t Rate = 22050;
  uint32_t Bits = 16;
  uint32_t Frames = 11025;
  std::string Before;    // chunks placed between fmt and data
  bool Tone = true;      // a quiet sine instead of silence, so a decoder has something real to chew on

  std::string Bytes() const {
    uint32_t blockAlign = Channels * Bits / 8;
    std::string fmt;
    Put16(fmt, Format);
    Put16(fmt, Channels);
    Put32(fmt, Rate);
    Put32(fmt, Rate * blockAlign);
    Put16(fmt, blockAlign);
    Put16(fmt, Bits);
    std::string data;
    data.reserve(static_cast<size_t>(Frames) * blockAlign);
    for (uint32_t f = 0; f < Frames; ++f) {
      double v = Tone ? 0.2 * std::sin(f * 2 * 3.14159265 * 440 / Rate) : 0;
      for (uint32_t c = 0; c < Channels; ++c) {
        if (Bits == 16) Put16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
        else if (Bits == 8) data += static_cast<char>(static_cast<uint8_t>(128 + v * 127));
        else data.append(Bits / 8, '\0');
      }
    }
    std::string body = "WAVE" + Chunk("fmt ", fmt) + Before + Chunk("data", data);
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(body.size()));
    return s + body;
  }
};

// A 0.5 s mono 16-bit clip: the length the playing-state tests are written around.
inline std::string HalfSecondWav() { return Wav{}.Bytes(); }

inline std::string OggPage(uint64_t granule, uint32_t serial, const std::string& packet) {
  std::string s = "OggS";
  s += '\0';   // version
  s += '\x02'; // flags
  Put64(s, granule);
  Put32(s, serial);
  Put32(s, 0);  // sequence
  Put32(s, 0);  // crc (not checked by a length reader)
  s += '\x01';
  s += static_cast<char>(packet.size());
  return s + packet;
}

// First page with the identification header of `codec` ("vorbis" or an Opus head), a filler page, and a
// last page whose granule position is `samples`.
inline std::string Ogg(uint32_t rate, uint64_t samples, bool vorbis = true) {
  std::string id;
  if (vorbis) {
    id = "\x01vorbis";
    Put32(id, 0);        // version
    id += '\x02';        // channels
    Put32(id, rate);
    Put32(id, 0);
    Put32(id, 128000);
    Put32(id, 0);
    id += "\xb8\x01";
  } else {
    id = "OpusHead";
    id += '\x01';
    id += '\x02';
    Put16(id, 312);
    Put32(id, rate);
    Put16(id, 0);
    id += '\0';
  }
  return OggPage(0, 77, id) + OggPage(samples / 2, 77, std::string(40, 'a')) + OggPage(samples, 77, std::string(30, 'b'));
}

}  // namespace sound_bytes
