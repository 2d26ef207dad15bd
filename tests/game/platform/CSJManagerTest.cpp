// The ad network wrapper: what the network is started and loaded with, what a close raises, the
// replay offer, and a wrapper with no network behind it.
#include <gtest/gtest.h>

#include "PlatformFixture.h"

namespace platformtest {
namespace {

// These tests call CSJManager directly and check both of its sides: what it hands to the network,
// and what it raises on the event bus. InitAd passes the configuration on, a successful start
// requests the first load, and a delivered video becomes rewardAd until it closes or another load
// begins. The fixture subscribes to ShowCSJResultEvent for its whole life and collects the
// results, so a test can also show that a callback raised nothing.
class CSJManagerTest : public PlatformTest {
 protected:
  CSJManagerTest() {
    // Results is declared last but is already set when this body runs. The handler holds its own
    // share of the list rather than reaching it through this object.
    EventManger::Instance().Register<ShowCSJResultEvent>(
        EventManger::CallBackType<ShowCSJResultEvent>::Keyed(this, [results = Results](const ShowCSJResultEvent& e) {
          results->push_back(e.result);
        }));
  }
  ~CSJManagerTest() override {
    // The key, this object, identifies the subscription, so the handler given here can be empty.
    // This runs before the base destructor takes the services down.
    EventManger::Instance().UnRegister<ShowCSJResultEvent>(
        EventManger::CallBackType<ShowCSJResultEvent>::Keyed(this, [](const ShowCSJResultEvent&) {}));
  }

  ScriptedNetwork& Net = UseScriptedNetwork();
  CSJManager& Csj = CSJManager::Instance();
  std::shared_ptr<std::vector<int>> Results = std::make_shared<std::vector<int>>();
};

TEST_F(CSJManagerTest, TheNetworkStartsWithThisGamesIdsAndLoadsForItsSlot) {
  Csj.InitAd();
  const AdSdkConfig& c = Net.Config;
  EXPECT_EQ(c.AppId, "5417309");
  EXPECT_EQ(c.AppName, "APP测试媒体");
  EXPECT_TRUE(c.UseMediation);
  EXPECT_TRUE(c.Debug);
  EXPECT_EQ(c.AgeGroup, 0);
  EXPECT_FALSE(c.Paid);
  EXPECT_EQ(c.TitleBarTheme, 0);
  EXPECT_EQ(c.KeyWords, "");
  // The mediation text is passed on exactly as the wrapper holds it, without being parsed and
  // written again.
  EXPECT_EQ(c.Mediation.LocalConfig, Csj.CONFIG_JSON_STR);
  EXPECT_EQ(c.Mediation.User.Age, 18);
  EXPECT_EQ(c.Mediation.User.Gender, "male");
  EXPECT_EQ(c.Mediation.User.CustomInfos, (std::map<std::string, std::string>{{"customKey", "customValue"}}));
  EXPECT_FALSE(c.Privacy.CanUsePhoneState);
  EXPECT_FALSE(c.Privacy.CanUseLocation);
  EXPECT_DOUBLE_EQ(c.Privacy.Latitude, 39.4);
  EXPECT_DOUBLE_EQ(c.Privacy.Longitude, 115.7);
  EXPECT_EQ(c.Privacy.UserPrivacy, (std::map<std::string, std::string>{
                                       {"motion_info", "1"}, {"bum_limit_personal_cpus", "0"}, {"installUninstallListen", "1"}}));
  // One check for three flags: it fails if even one of them is on.
  EXPECT_FALSE(c.Privacy.ProgrammaticRecommend || c.Privacy.CanUseOaid || c.Privacy.LimitPersonalAds);
  EXPECT_TRUE(Net.Slots.empty()) << "nothing loads before the start is reported";

  Net.FinishStart(true);
  ASSERT_EQ(Net.Slots.size(), 1u);
  // A reference into the vector, valid only as long as no further load adds a slot.
  const RewardAdSlot& s = Net.Slots[0];
  EXPECT_EQ(s.CodeId, "958203614");
  EXPECT_EQ(s.UserId, "user123");
  EXPECT_EQ(s.Orientation, 0);
  EXPECT_EQ(s.RewardName, "银币");
  EXPECT_EQ(s.RewardAmount, 777);
  EXPECT_EQ(s.MediaExtra, "media_extra");
  EXPECT_EQ(s.Mediation.Extra.at("pangle"), "pangleCustomData");
  EXPECT_EQ(s.Mediation.ScenarioId, "reward-m-scenarioId");
  EXPECT_TRUE(s.Mediation.BidNotify);
  EXPECT_FALSE(s.Mediation.UseSurfaceView);
}

TEST_F(CSJManagerTest, ALoadReplacesTheVideoAndTheCloseClearsItAndRaisesTheResult) {
  Csj.InitAd();
  Net.FinishStart(true);
  std::shared_ptr<ScriptedVideo> video = Net.DeliverVideo();
  EXPECT_EQ(Csj.rewardAd, video);
  // Asked for while a video is still held. The old one is dropped at once, not when its successor
  // arrives.
  Csj.LoadRewardAd();
  EXPECT_EQ(Csj.rewardAd, nullptr) << "a load starts from no video";
  video = Net.DeliverVideo();

  Csj.ShowRewardAd();
  EXPECT_EQ(video->Shows, 1);
  // Showing must attach all three. The test stops here if one is missing, because the next lines
  // and Close call through the listener.
  ASSERT_TRUE(video->Listener && video->AgainListener && video->Controller);
  video->Listener->OnAdShow();
  video->Listener->OnVideoComplete();
  video->Listener->OnRewardArrived(true, 0, "银币×777");
  EXPECT_TRUE(Results->empty()) << "only the close is a result";
  video->Close();
  // 0 is the result on which AdManager grants, so an event raised by the show, completion or
  // reward callbacks could pay out early.
  EXPECT_EQ(*Results, std::vector<int>{0});
  EXPECT_EQ(Csj.rewardAd, nullptr);
}

TEST_F(CSJManagerTest, TheReplayOfferIsAlwaysAllowedWithGoldAndAReplayGrantsNothing) {
  Csj.InitAd();
  Net.FinishStart(true);
  std::shared_ptr<ScriptedVideo> video = Net.DeliverVideo();
  Csj.ShowRewardAd();
  PlayAgainAnswer answer;
  // The answer must come during the call, as the lambda writes to a local that is read on the next
  // line. The 3 passed in returns both in the amount, "3个", and in the static count.
  video->Controller->GetPlayAgainCondition(3, [&answer](const PlayAgainAnswer& a) { answer = a; });
  EXPECT_TRUE(answer.Allowed);
  EXPECT_EQ(answer.RewardName, "金币");
  EXPECT_EQ(answer.RewardAmount, "3个");
  EXPECT_EQ(CSJManager::MNextPlayAgainCount, 3);

  video->AgainListener->OnAdShow();
  video->AgainListener->OnRewardArrived(true, 0, "");
  // The replay has a listener of its own. Its close neither raises a result nor clears rewardAd,
  // unlike the close of the first showing.
  video->AgainListener->OnAdClose();
  EXPECT_TRUE(Results->empty());
  EXPECT_EQ(Csj.rewardAd, video) << "the first video is still the one whose close counts";
}

TEST_F(CSJManagerTest, WithoutANetworkNothingLoadsAndOffersTip) {
  // The wrapper owned the scripted network, so Net must not be used after this line.
  Csj.SetNetwork(nullptr);
  Csj.InitAd();
  Csj.ShowRewardAd();
  EXPECT_EQ(*Tips, std::vector<std::string>{"广告未加载"});
  // Both calls may log the missing network, so only a minimum is checked, while the tip must
  // appear exactly once.
  EXPECT_GE(Logs.Errors("CSJ广告服务未安装"), 1);
}

}  // namespace
}  // namespace platformtest
