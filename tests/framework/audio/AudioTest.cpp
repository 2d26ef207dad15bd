// The sound player: mute settings on new and live sources, one finished sound released per frame,
// stopping by path, one music source at a time.
#include <gtest/gtest.h>

#include "framework/FwFixture.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/events/EventManger.h"

namespace fwtest {
namespace {

// Each test drives the one Audio instance through its calls or through setting events, then reads
// its sounds list and music reference directly. The constructor writes the clips before it asks
// for the player: four of 0.1 s, short enough to end within a few frames, and a theme of 2 s. Mute
// values reach the player in two ways, as SettingChangeEvent records and through the getters given
// to SetMuteSettings. Those getters are installed by a static call, not on an instance, so the
// destructor has to clear them after each test.
class AudioTest : public FrameworkTest {
 protected:
  AudioTest() {
    for (const char* name : {"Sound/Click", "Sound/Attack", "Sound/Reward", "Sound/Sound"}) WriteSound(name, 0.1);
    WriteSound("Music/Theme", 2.0);
    Player = Audio::Instance();
  }
  // A test's getters may capture its local variables by reference, so they must not be left
  // installed once the test body has returned.
  ~AudioTest() override { Audio::SetMuteSettings(nullptr, nullptr); }

  // The tests use option 1 for music, 2 for sounds and 3 for a setting the player ignores.
  // Delivery happens inside the call, so the effect can be checked on the next line.
  static void Announce(int option, bool mute) {
    EventManger::Instance().Excute(SettingChangeEvent{.SettingOption = option, .IsMute = mute});
  }
  // Gives the names oldest first. An entry whose source is gone is written as "(dead)" instead of
  // being dereferenced, so a stale entry shows up as a failed comparison.
  std::vector<std::string> LiveSoundNames() const {
    std::vector<std::string> out;
    for (auto& s : Player->sounds) out.push_back(s ? s->GetGameObject()->Name : "(dead)");
    return out;
  }
  // Relies on new sounds being appended at the back. The list must not be empty, because back() on
  // an empty vector is undefined.
  engine::AudioSource* Newest() const { return Player->sounds.back().Get(); }

  Audio* Player = nullptr;
};

TEST_F(AudioTest, ASoundIsAChildSourcePlayingOnceAtFullVolume) {
  Player->PlaySound(SoundDef::ClickSound);
  ASSERT_EQ(Player->sounds.size(), 1u);
  engine::AudioSource* s = Newest();
  EXPECT_EQ(s->GetGameObject()->Parent(), Player->GetGameObject());
  EXPECT_EQ(s->GetGameObject()->Name, "Click");
  EXPECT_FALSE(s->Loop());
  EXPECT_FALSE(s->Mute());
  EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioTest, SoundMuteAppliesToNewSoundsAndAtOnceToLiveOnes) {
  // No sound exists yet, so the player has to keep the value for sources it makes later.
  Announce(2, true);
  Player->PlaySound(SoundDef::ClickSound);
  Player->PlaySound(SoundDef::Attack);
  EXPECT_TRUE(Newest()->Mute());
  Player->PlayMusic("Music/Theme", 0.5f);
  EXPECT_FALSE(Player->music->Mute());  // the music has its own setting

  Announce(3, false);  // vibration: nothing here
  // Still muted: the event with option 3 carried IsMute false, which must not be taken as unmuting
  // the sounds.
  EXPECT_TRUE(Player->sounds[0]->Mute());

  Announce(2, false);
  for (auto& s : Player->sounds) EXPECT_FALSE(s->Mute());
  Announce(1, true);
  EXPECT_TRUE(Player->music->Mute());
  EXPECT_FALSE(Player->sounds[0]->Mute());
}

TEST_F(AudioTest, TheInstalledSettingsDecideForSourcesMadeBeforeAnyAnnouncement) {
  // The getters are passed music first, sound second. Opposite starting values make a swapped pair
  // fail at the first check.
  bool soundMuted = true, musicMuted = false;
  Audio::SetMuteSettings([&] { return musicMuted; }, [&] { return soundMuted; });
  Player->PlaySound(SoundDef::ClickSound);
  EXPECT_TRUE(Newest()->Mute());
  // Changed after the getters were installed, so the music source is muted only if its getter is
  // asked later than that.
  musicMuted = true;
  Player->PlayMusic("Music/Theme", 1.0f);
  EXPECT_TRUE(Player->music->Mute());
}

TEST_F(AudioTest, ThreeSoundsEndingTogetherLeaveOverThreeFrames) {
  Player->PlaySound(SoundDef::ClickSound);
  Player->PlaySound(SoundDef::Attack);
  Player->PlaySound(SoundDef::RewardSound);
  Frame(0.05);
  EXPECT_EQ(LiveSoundNames(), (std::vector<std::string>{"Click", "Attack", "Reward"}));
  // The play time is now 0.05 + 0.06 = 0.11 s, past the 0.1 s clips, yet only the oldest entry
  // leaves in this frame.
  Frame(0.06);  // all three end in this frame
  EXPECT_EQ(LiveSoundNames(), (std::vector<std::string>{"Attack", "Reward"}));
  Frame();
  EXPECT_EQ(LiveSoundNames(), std::vector<std::string>{"Reward"});
  Frame();
  EXPECT_TRUE(LiveSoundNames().empty());
  // The finished sources' objects are gone from under the player too, not just their list entries.
  EXPECT_EQ(Player->GetGameObject()->ChildCount(), 0);
}

TEST_F(AudioTest, StopSoundStopsEveryClipNamedWithinThePath) {
  Player->PlaySound(SoundDef::ClickSound);
  Player->PlaySound(SoundDef::ClickSound);
  Player->PlaySound("Sound/Sound");
  Player->PlaySound(SoundDef::Attack);
  // A clip stops when its name occurs anywhere in the given path. "Sound/Click" contains "Click"
  // and also "Sound", the name of the clip Sound/Sound, so three of the four stop; "Attack" does
  // not occur in it.
  Player->StopSound("Sound/Click");
  std::vector<bool> playing;
  for (auto& s : Player->sounds) playing.push_back(s->IsPlaying());
  EXPECT_EQ(playing, (std::vector<bool>{false, false, false, true}));
  Frame();  // stopped ones leave through the same clean-up
  EXPECT_EQ(Player->sounds.size(), 3u);
}

TEST_F(AudioTest, OnlyOneMusicSourceExists) {
  Player->PlayMusic("Music/Theme", 0.4f);
  // The reference tests false once its object is destroyed, which a raw pointer could not show.
  engine::ObjectRef first(Player->music->GetGameObject());
  Player->PlayMusic("Music/Theme", 0.7f);
  EXPECT_FALSE(first);  // gone before the second was made
  EXPECT_EQ(Player->GetGameObject()->ChildCount(), 1);
  engine::AudioSource* m = Player->music.Get();
  // Music keeps its whole path as the object name, while a sound gets only the last part, such as
  // "Click".
  EXPECT_EQ(m->GetGameObject()->Name, "Music/Theme");
  EXPECT_TRUE(m->Loop());
  EXPECT_FLOAT_EQ(m->Volume(), 0.7f);
  EXPECT_TRUE(m->IsPlaying());
  Player->StopMusic();
  EXPECT_EQ(Player->music.Get(), nullptr);
  EXPECT_EQ(Player->GetGameObject()->ChildCount(), 0);
  Player->SetMusicMuted(true);  // nothing to mute
}

TEST_F(AudioTest, MissingClipsAreLoggedForSoundsAndSilentForMusic) {
  Player->PlaySound("Sound/None");
  Player->PlaySound(std::shared_ptr<engine::AudioClip>());
  EXPECT_EQ(Logs.ErrorLines(), (std::vector<std::string>{"找不到音效Sound/None", "找不到音效"}));
  EXPECT_TRUE(Player->sounds.empty());
  Player->PlayMusic("Music/None", 1.0f);
  // Unlike a sound, music without a clip still gets a source; it just does not play.
  ASSERT_NE(Player->music.Get(), nullptr);
  EXPECT_FALSE(Player->music->IsPlaying());
  EXPECT_EQ(Logs.Errors(), 2);
}

TEST_F(AudioTest, AGonePlayerHearsNoMoreSettings) {
  Announce(3, false);  // a delivery drops what earlier players left behind
  EXPECT_EQ(EventManger::Instance().SubscriptionCount<SettingChangeEvent>(), 1u);
  World().DestroyImmediate(Player->GetGameObject());
  Announce(2, true);  // would reach a destroyed player if it were still subscribed
  // The count is an optional, so 0 means that the list for this event type still exists but is
  // empty.
  EXPECT_EQ(EventManger::Instance().SubscriptionCount<SettingChangeEvent>(), 0u);
}

}  // namespace
}  // namespace fwtest
