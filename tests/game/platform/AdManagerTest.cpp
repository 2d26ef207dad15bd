// The rewarded-ad rules: the daily count and its cap, the platform rules, the offer whose callback a
// close reaches, a missing video, and the grant's save.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "game/config/Config.h"

namespace platformtest {
namespace {

// The tests drive AdManager::ShowAd against a scripted network, one step at a time. InitAd starts
// the network, FinishStart reports the start and so causes the first load, and DeliverVideo
// completes that load. ShowAd then plays the video, and its Close travels as an event back to
// AdManager, which calls the waiting callback. The count and the date it belongs to sit in
// Data::PlayerData, which the tests set by hand before an offer. An answers list that stays empty
// means the callback was not called at all, not that it was called with false.
class AdManagerTest : public PlatformTest {
 protected:
  // Ads started on Android with a video loaded and ready to show.
  std::shared_ptr<ScriptedVideo> StartWithVideo() {
    AdManager::InitAd();
    Net.FinishStart(true);
    return Net.DeliverVideo();
  }

  // Initialised after the base constructor, so the runtime and the ad wrapper are ready. The
  // wrapper owns the network, and this is only a reference to it.
  ScriptedNetwork& Net = UseScriptedNetwork();
};

TEST_F(AdManagerTest, OnceTodaysAdsAreUsedUpEveryPlatformGrantsAtOnceWithoutCounting) {
  const PlatformType platforms[] = {PlatformType::Andriod, PlatformType::Editor, PlatformType::WX_Android,
                                    PlatformType::WebGL_Phone};
  // Loaded while the platform is still the fixture's Android. Shows staying 0 at the end therefore
  // proves that the Android offers skipped a video that was ready.
  std::shared_ptr<ScriptedVideo> video = StartWithVideo();
  for (PlatformType platform : platforms) {
    SCOPED_TRACE(static_cast<int>(platform));
    PlatformHelper::PlatformType = platform;
    // Exactly at the cap and 3 above it, so a check for equality alone would fail the second
    // round.
    for (int today : {Config::MaxAdNum(), Config::MaxAdNum() + 3}) {
      Data::PlayerData->TodayAdNum = today;
      auto answers = Answers();
      AdManager::ShowAd(Recorder(answers));
      EXPECT_EQ(*answers, std::vector<bool>{true});
      EXPECT_EQ(TodayAdNum(), today);
    }
  }
  EXPECT_EQ(video->Shows, 0);
  EXPECT_TRUE(Tips->empty());
}

TEST_F(AdManagerTest, TheEighthWatchedAdCountsAndMakesTheNextOfferFree) {
  // At 7 an ad still has to be watched. Its close makes the count 8, and from there an offer is
  // granted without a video.
  Data::PlayerData->TodayAdNum = 7;
  std::shared_ptr<ScriptedVideo> video = StartWithVideo();
  auto first = Answers();
  AdManager::ShowAd(Recorder(first));
  EXPECT_EQ(video->Shows, 1);
  EXPECT_TRUE(first->empty()) << "granted before the video closed";
  EXPECT_EQ(TodayAdNum(), 7);

  video->Close();
  EXPECT_EQ(*first, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 8);
  EXPECT_EQ(CSJManager::Instance().rewardAd, nullptr);
  // The first slot came from the start, the second from the close. That second load is not
  // answered here, so the next grant cannot come from a video.
  EXPECT_EQ(Net.Slots.size(), 2u) << "the close starts loading the next video";

  auto second = Answers();
  AdManager::ShowAd(Recorder(second));
  EXPECT_EQ(*second, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 8);
  EXPECT_EQ(video->Shows, 1);
}

TEST_F(AdManagerTest, TwoOffersBeforeTheCloseGrantOnlyTheSecond) {
  Data::PlayerData->TodayAdNum = 2;
  std::shared_ptr<ScriptedVideo> video = StartWithVideo();
  auto first = Answers(), second = Answers();
  AdManager::ShowAd(Recorder(first));
  AdManager::ShowAd(Recorder(second));
  // Only one callback waits at a time and the second offer replaces the first. One close therefore
  // gives one grant and one count, 2 to 3.
  video->Close();
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(*second, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 3);
}

TEST_F(AdManagerTest, TheEditorGrantsAtOnceAndCounts) {
  // Set before InitAd, which looks at the platform to decide whether to start the network.
  PlatformHelper::PlatformType = PlatformType::Editor;
  AdManager::InitAd();
  EXPECT_EQ(Net.Inits, 0) << "no ad network outside Android";
  Data::PlayerData->TodayAdNum = 3;
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  EXPECT_EQ(*answers, std::vector<bool>{true});
  // Unlike a grant at the cap, the editor's instant grant is counted: 3 becomes 4.
  EXPECT_EQ(TodayAdNum(), 4);
}

TEST_F(AdManagerTest, MiniGameHostsOfferNothing) {
  PlatformHelper::PlatformType = PlatformType::WX_IOS;
  Data::PlayerData->TodayAdNum = 1;
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  // The caller hears nothing, neither true nor false, and the player gets no tip.
  EXPECT_TRUE(answers->empty());
  EXPECT_EQ(TodayAdNum(), 1);
  EXPECT_TRUE(Tips->empty());
}

TEST_F(AdManagerTest, WithoutALoadedVideoAnOfferOnlyTipsAndLoadsAgain) {
  AdManager::InitAd();
  Net.FinishStart(true);
  ASSERT_EQ(Net.Slots.size(), 1u);
  Net.LoadListeners.back()->OnError(20001, "no fill");
  EXPECT_EQ(Logs.Errors("20001"), 1);

  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  // The offer itself is dropped: the tip is shown and the callback is not kept for the video that
  // loads later.
  EXPECT_EQ(*Tips, std::vector<std::string>{"广告未加载"});
  EXPECT_TRUE(answers->empty());
  EXPECT_EQ(TodayAdNum(), 0);
  // Without a new load a failed one would leave the game without ads until it restarts.
  EXPECT_EQ(Net.Slots.size(), 2u);

  // While that load is on its way, a further offer does not ask again.
  AdManager::ShowAd(Recorder(answers));
  EXPECT_EQ(Tips->size(), 2u);
  EXPECT_EQ(Net.Slots.size(), 2u);

  // Answers the newest load, the one the first offer asked for. All three offers share one
  // recorder, so the single true below also shows that the two tipped offers were not granted
  // late.
  std::shared_ptr<ScriptedVideo> video = Net.DeliverVideo();
  AdManager::ShowAd(Recorder(answers));
  video->Close();
  EXPECT_EQ(*answers, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 1);
}

TEST_F(AdManagerTest, AFailedStartLeavesEveryOfferWithTheTipButTheCapStillGrants) {
  AdManager::InitAd();
  Net.FinishStart(false);
  EXPECT_TRUE(Net.Slots.empty());
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  EXPECT_EQ(*Tips, std::vector<std::string>{"广告未加载"});
  EXPECT_TRUE(Net.Slots.empty()) << "no load on a network that did not start";
  EXPECT_TRUE(answers->empty());

  // The cap is checked before a video is needed, so a network that never started does not block
  // the free grant.
  Data::PlayerData->TodayAdNum = Config::MaxAdNum();
  AdManager::ShowAd(Recorder(answers));
  EXPECT_EQ(*answers, std::vector<bool>{true});
}

TEST_F(AdManagerTest, OnlyAClosedResultGrants) {
  StartWithVideo();
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  // Raised straight on the bus, past the video. Result 1 grants nothing but leaves the callback
  // waiting, so the 0 that follows still reaches it.
  EventManger::Instance().Excute(ShowCSJResultEvent{.result = 1});
  EXPECT_TRUE(answers->empty());
  EventManger::Instance().Excute(ShowCSJResultEvent{.result = 0});
  EXPECT_EQ(*answers, std::vector<bool>{true});
}

TEST_F(AdManagerTest, AGrantSavesTheCountSoon) {
  std::shared_ptr<ScriptedVideo> video = StartWithVideo();
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  video->Close();
  ASSERT_EQ(TodayAdNum(), 1);
  // The save is delayed: nothing is in the store right after the close, and the record is there
  // once 0.3 seconds have run.
  EXPECT_FALSE(SaveHelper::Store().HasKey("PlayerDataSaveKey"));
  Rt.Advance(0.3);
  ASSERT_TRUE(SaveHelper::Store().HasKey("PlayerDataSaveKey"));
  PlayerData stored = PlayerData::FromJsonText(SaveHelper::GetString("PlayerDataSaveKey", ""));
  EXPECT_EQ(stored.TodayAdNum, 1);
}

TEST_F(AdManagerTest, ACountFromAnEarlierDayNeitherFreesTodaysOffersNorSwallowsTodaysAd) {
  std::shared_ptr<ScriptedVideo> video = StartWithVideo();
  // A record never saved, and one last saved yesterday when the day's ads were used up.
  for (int32_t lastSave : {0, Now - 24 * 3600}) {
    SCOPED_TRACE(lastSave);
    Data::PlayerData->LastSaveTime = lastSave;
    // At the cap, so this count would make the offer free if it were taken as today's. It is
    // dropped instead, and the watched ad counts from 0 to 1.
    Data::PlayerData->TodayAdNum = Config::MaxAdNum();
    auto answers = Answers();
    AdManager::ShowAd(Recorder(answers));
    EXPECT_TRUE(answers->empty()) << "granted free on an earlier day's count";
    video->Close();
    EXPECT_EQ(*answers, std::vector<bool>{true});
    EXPECT_EQ(TodayAdNum(), 1);
    Rt.Advance(0.3);
    EXPECT_EQ(PlayerData::FromJsonText(SaveHelper::GetString("PlayerDataSaveKey", "")).TodayAdNum, 1);
    // The close used up the video and started another load. Completing it here gives the second
    // round a video to show.
    video = Net.DeliverVideo();
  }
}

TEST_F(AdManagerTest, WithoutARecordAnOfferGrantsNothing) {
  Data::PlayerData.reset();
  // The editor would otherwise grant at once, so the empty answers can only come from the missing
  // record.
  PlatformHelper::PlatformType = PlatformType::Editor;
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  EXPECT_TRUE(answers->empty());
  EXPECT_EQ(Logs.Errors("玩家数据未加载"), 1);
}

}  // namespace
}  // namespace platformtest
