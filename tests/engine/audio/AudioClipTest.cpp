// Clip lengths from file headers: the number the playing state is built on, known without a device.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBytes.h"

using namespace engine;
using sound_bytes::Wav;

namespace {

std::string Odd(const std::string& id, size_t size) { return sound_bytes::Chunk(id, std::string(size, 'x')); }

TEST(AudioClipTest, WaveLengthsFromTheirHeaders) {
  std::string fact;
  sound_bytes::Put32(fact, 44100);
  struct Case {
    const char* Name;
    Wav File;
    double Length;
    int Channels;
  } cases[] = {
      {"mono 16-bit", Wav{}, 0.5, 1},
      {"stereo 8-bit", Wav{1, 2, 8000, 8, 10000}, 1.25, 2},
      {"float stereo", Wav{3, 2, 48000, 32, 4800}, 0.1, 2},
      // An odd-sized chunk before the data is padded; a reader that forgets the pad byte loses the data.
      {"odd chunk first", Wav{1, 1, 22050, 16, 11025, Odd("LIST", 7)}, 0.5, 1},
      // IMA ADPCM: bytes say nothing about frames, the fact chunk does.
      {"compressed with fact", Wav{0x11, 1, 22050, 32, 100, sound_bytes::Chunk("fact", fact)}, 2.0, 1},
  };
  for (const Case& c : cases) {
    std::string error;
    auto info = ReadAudioInfo(c.File.Bytes(), &error);
    ASSERT_TRUE(info) << c.Name << ": " << error;
    EXPECT_NEAR(info->Length, c.Length, 1e-9) << c.Name;
    EXPECT_EQ(info->Channels, c.Channels) << c.Name;
  }
}

TEST(AudioClipTest, ACutWaveCountsTheSamplesThatAreThere) {
  std::string bytes = Wav{}.Bytes();
  bytes.resize(bytes.size() - 11025);  // half the 16-bit samples gone, the header still claims them
  auto info = ReadAudioInfo(bytes);
  ASSERT_TRUE(info);
  EXPECT_NEAR(info->Length, 0.25, 1e-4);
}

TEST(AudioClipTest, OggVorbisLengthIsTheLastGranuleOverTheRate) {
  auto info = ReadAudioInfo(sound_bytes::Ogg(44100, 88200));
  ASSERT_TRUE(info);
  EXPECT_NEAR(info->Length, 2.0, 1e-9);
  EXPECT_EQ(info->SampleRate, 44100);
}

TEST(AudioClipTest, UnreadableHeadersAreRefusedWithAReason) {
  std::string dataFirst = "RIFF";
  sound_bytes::Put32(dataFirst, 0);
  dataFirst += "WAVE" + sound_bytes::Chunk("data", "abcd");
  std::string noData = Wav{}.Bytes().substr(0, 12 + 8 + 16);
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Reason;
  } cases[] = {
      {"text", "hello, not a sound", "neither"},
      {"data before fmt", dataFirst, "before its fmt"},
      {"no data chunk", noData, "no data"},
      {"zero channels", Wav{1, 0, 22050, 16, 10}.Bytes(), "zero"},
      {"compressed without fact", Wav{0x11, 1, 22050, 32, 100}.Bytes(), "fact"},
      {"opus", sound_bytes::Ogg(48000, 48000, false), "not Vorbis"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadAudioInfo(c.Bytes, &error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(AudioClip::FromBytes("x", c.Bytes), nullptr) << c.Name;
  }
}

}  // namespace
