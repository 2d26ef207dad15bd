// Audio sources on the virtual clock: the playing state follows the clip's length on game time, the same
// with a real mixer (SDL's dummy driver) and with no device at all; the mixer side only where one exists.
#include <gtest/gtest.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBytes.h"
#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

using LogLines = testing_support::LogLines;

// Runs AudioSource against a virtual clock and checks that its playing state depends on clip
// length and game time, not on real sound output. The parameterised tests run once with SDL's
// dummy driver and once with a driver that cannot open, and expect the same playing state from
// both. A second fixture needs an open device and looks at SDL_mixer's channels directly for
// volume, stopping, reuse and growth. In both, the driver name must be set before the AudioDevice
// service is first requested, and the clip is made after that.
enum class Output { Silent, Mixer };

class AudioSourceTest : public ::testing::TestWithParam<Output> {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    // A driver name SDL does not know makes opening fail, as on a machine without sound.
    setenv("SDL_AUDIODRIVER", GetParam() == Output::Mixer ? "dummy" : "jx-no-such-driver", 1);
    // The runtime is a member and already exists when SetUp runs, so the driver name set above can
    // count only because the device is opened no earlier than this request.
    device = &rt.Service<AudioDevice>();
    // A fatal check, so no test body runs against the wrong kind of output.
    ASSERT_EQ(device->IsOpen(), GetParam() == Output::Mixer);
    clip = AudioClip::FromBytes("Click", sound_bytes::HalfSecondWav());
    ASSERT_TRUE(clip);
    source = rt.GetScene().CreateObject("Sound")->AddComponent<AudioSource>();
    source->SetClip(clip);
  }
  // The environment belongs to the whole process. Without this, the unknown driver name would
  // carry over into whatever test runs next.
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Declared before the runtime, so it is built first and destroyed last, and covers lines logged
  // while the runtime starts or ends.
  LogLines logs;
  Runtime rt;
  AudioDevice* device = nullptr;
  std::shared_ptr<AudioClip> clip;
  // Owned by its scene object, so the pointer is valid only while that object lives.
  AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlayingFollowsTheClipLengthOnTheGameClock) {
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  rt.Advance(0.4);
  EXPECT_TRUE(source->IsPlaying()) << "0.4 s into a 0.5 s clip";
  rt.Advance(0.2);
  EXPECT_FALSE(source->IsPlaying()) << "0.6 s into a 0.5 s clip";

  // Play again restarts from the beginning.
  source->Play();
  rt.Advance(0.3);
  source->Play();
  // Without the restart this would be 0.6 s into a 0.5 s clip. The second Play puts it at 0.3 s,
  // and the next step takes it to 0.55 s, past the end.
  rt.Advance(0.3);
  EXPECT_TRUE(source->IsPlaying());
  rt.Advance(0.25);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ALoopPlaysUntilStopped) {
  source->SetLoop(true);
  source->Play();
  // Ten times the clip's length, so only looping can keep it playing.
  rt.Advance(5.0);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, MuteSilencesWithoutChangingThePlayingState) {
  source->Play();
  source->SetMute(true);
  EXPECT_TRUE(source->IsPlaying());
  rt.Advance(0.4);
  EXPECT_TRUE(source->IsPlaying());
  source->SetMute(false);
  // The 0.4 s spent muted count in full: 0.4 + 0.2 = 0.6 s, past the end.
  rt.Advance(0.2);
  EXPECT_FALSE(source->IsPlaying()) << "muting must not stretch or pause the clip";

  source->SetMute(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying()) << "a muted source still plays";
}

TEST_P(AudioSourceTest, TheClockIsGameTimeScaled) {
  rt.GetClock().SetTimeScale(0.5);
  source->Play();
  rt.Advance(0.6);  // 0.3 s of game time
  EXPECT_TRUE(source->IsPlaying());
  // Adds 0.25 s of game time, 0.55 s in total. Unscaled, the first step alone would have outlasted
  // the clip.
  rt.Advance(0.5);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, StopsWhenItsObjectGoesAwayAndCopiesStartStopped) {
  // Looping rules out the clip's own end as the reason for a stop.
  source->SetLoop(true);
  source->Play();
  GameObject* copy = rt.GetScene().Instantiate(*source->GetGameObject());
  AudioSource* copied = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(copied->IsPlaying()) << "a clone takes the settings, not the playback";
  EXPECT_TRUE(copied->Loop());
  EXPECT_EQ(copied->Clip(), clip);

  source->GetGameObject()->SetActive(false);
  EXPECT_FALSE(source->IsPlaying()) << "deactivating stops the sound";
  // The original is already stopped, so the copy is the one source that could still hold a channel
  // when it is destroyed.
  copied->Play();
  rt.GetScene().DestroyImmediate(copy);
  if (device->IsOpen()) {
    // Channel -1 asks SDL_mixer for the number of playing channels overall.
    EXPECT_EQ(Mix_Playing(-1), 0) << "no channel keeps playing for a destroyed source";
  }
}

TEST_P(AudioSourceTest, WithoutAClipNothingPlays) {
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ASilentDeviceSaysSoOnce) {
  for (int i = 0; i < 3; ++i) source->Play();
  // A second source shares the same device, so the notice must be remembered per device and not
  // per source. With the mixer no such line is expected.
  rt.GetScene().CreateObject("More")->AddComponent<AudioSource>()->Play();
  EXPECT_EQ(logs.Count("silent"), GetParam() == Output::Silent ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(Output::Silent, Output::Mixer),
                         [](const auto& info) { return info.param == Output::Silent ? "Silent" : "Mixer"; });

// The mixer side, with SDL's dummy driver standing in for a sound card.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = &rt.Service<AudioDevice>();
    ASSERT_TRUE(device->IsOpen());
    clip = AudioClip::FromBytes("Click", sound_bytes::HalfSecondWav());
    // The clip has to be created after the device opens, since the tests below find its channel by
    // this chunk.
    ASSERT_TRUE(clip->Chunk()) << "decoded while a device is open";
  }
  // Finds the lowest channel now playing the chunk, or -1. Mix_AllocateChannels(-1) only reads the
  // channel count. Mix_Playing is asked first because a channel can still report the last chunk it
  // played after it has stopped.
  static int ChannelOf(Mix_Chunk* chunk) {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return ch;
    return -1;
  }
  Runtime rt;
  AudioDevice* device = nullptr;
  std::shared_ptr<AudioClip> clip;
};

TEST_F(AudioMixerTest, ASourceDrivesItsChannelVolumeAndStop) {
  auto* source = rt.GetScene().CreateObject("Sound")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->SetVolume(0.5f);
  source->Play();
  int ch = ChannelOf(clip->Chunk());
  ASSERT_GE(ch, 0);
  // A volume of -1 queries without changing anything. Half of MIX_MAX_VOLUME, which is 128, is 64.
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  source->SetMute(true);
  EXPECT_EQ(Mix_Volume(ch, -1), 0);
  source->SetMute(false);
  // Unmuting must bring back the source's own 0.5, not full volume.
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
  source->Stop();
  EXPECT_EQ(Mix_Playing(ch), 0);
}

TEST_F(AudioMixerTest, AStaleVoiceLeavesTheChannelsNewSoundAlone) {
  AudioDevice::Voice first = device->Play(*clip, true, 1.0f);
  ASSERT_TRUE(first);
  device->Stop(first);
  AudioDevice::Voice second = device->Play(*clip, true, 1.0f);
  ASSERT_EQ(second.Channel, first.Channel) << "the freed channel is reused";
  // Both voices carry the same channel number, so a voice needs something more than that to tell
  // it is out of date. Going by the channel alone, these two calls would halt and silence the
  // second sound.
  device->Stop(first);
  device->SetVolume(first, 0.0f);
  EXPECT_EQ(Mix_Playing(second.Channel), 1);
  EXPECT_EQ(Mix_Volume(second.Channel, -1), MIX_MAX_VOLUME);
  device->Stop(second);
}

TEST_F(AudioMixerTest, ChannelsGrowWhenEveryOneIsBusy) {
  int start = Mix_AllocateChannels(-1);
  std::vector<AudioDevice::Voice> voices;
  // Looping keeps every voice busy, so the last five find no free channel and succeed only if the
  // device adds more.
  for (int i = 0; i < start + 5; ++i) voices.push_back(device->Play(*clip, true, 1.0f));
  for (auto& v : voices) EXPECT_TRUE(v);
  EXPECT_EQ(Mix_Playing(-1), start + 5);
  for (auto& v : voices) device->Stop(v);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
