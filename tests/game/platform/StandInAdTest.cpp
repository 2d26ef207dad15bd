// The stand-in ad network end to end on the real assets: the advert overlay over the screens, its
// countdown and close button, the grant on close, and the switches that make it fail.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/ui/UIManager.h"
#include "platform/standin/AdVideoPanel.h"

namespace platformtest {
namespace {

// Plays a rewarded advert through AdManager::ShowAd and checks what comes of it: the overlay's
// texts and buttons, the log lines, the tips, and the answers its callback collects. Each test
// calls Start first, since an advert can be shown only once one has loaded, and then moves the
// same runtime clock on to play it. Closing the overlay is what settles the offer, so answers and
// TodayAdNum change at that step and not when the countdown ends.
class StandInAdTest : public PlatformTest {
 protected:
  // The stand-ins installed from the shipped settings, the screen root up, and the ads started.
  void Start(PlatformSwitches switches = {}) {
    SetUpPlatformServices(Assets, switches);
    UIManager::Instance().InitRoot();
    AdManager::InitAd();
    // Covers both waits in a row plus a small margin, so on return the first video has loaded
    // unless a switch made it fail.
    Rt.Advance(StandInAdNetwork::StartSeconds + StandInAdNetwork::LoadSeconds + 0.05);
  }
  // Looked up afresh on each call and null once the advert is closed, so the helpers below, which
  // dereference it, need an open overlay.
  AdVideoPanel* Overlay() { return UIManager::Instance().Get<AdVideoPanel>(); }
  engine::GameObject* Element(const std::string& name) { return Overlay()->GetGameObject()->Find(name); }
  std::string CountDown() { return Element("F_Video/F_CountDown/F_CountDownTxt")->GetComponent<engine::Text>()->GetText(); }
  engine::GameObject* CloseButton() { return Element("F_Video/F_CloseBtn"); }
};

TEST_F(StandInAdTest, AWatchedAdvertCountsDownShowsItsCloseButtonAndGrantsOnClose) {
  Start();
  ASSERT_NE(CSJManager::Instance().rewardAd, nullptr) << "a video loads after the start";
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  AdVideoPanel* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->SortLayer, AdVideoPanel::OverlaySort);
  EXPECT_EQ(overlay->GetGameObject()->GetComponent<engine::Canvas>()->SortingOrder, AdVideoPanel::OverlaySort);
  EXPECT_EQ(CountDown(), "5秒");
  EXPECT_FALSE(CloseButton()->ActiveInHierarchy());

  Rt.Advance(2.0);
  EXPECT_EQ(CountDown(), "3秒");
  // 2.0 + 3.05 = 5.05 s in all, just past the 5 seconds the countdown began with.
  Rt.Advance(3.05);
  EXPECT_TRUE(overlay->IsFinished());
  EXPECT_FALSE(Element("F_Video/F_CountDown")->ActiveInHierarchy());
  ASSERT_TRUE(CloseButton()->ActiveInHierarchy());
  EXPECT_EQ(Logs.Count(engine::log::Level::Info, "CSJ激励视频播放完成"), 1);
  EXPECT_EQ(Logs.Count(engine::log::Level::Info, "银币×777"), 1);
  EXPECT_TRUE(answers->empty()) << "the reward follows the close, not the end of the advert";
  EXPECT_EQ(TodayAdNum(), 0);

  CloseButton()->GetComponent<XButton>()->Press();
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(*answers, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 1);
  // A shown video is used up; the slot stays empty until another LoadSeconds have passed.
  EXPECT_EQ(CSJManager::Instance().rewardAd, nullptr);
  Rt.Advance(StandInAdNetwork::LoadSeconds + 0.05);
  EXPECT_NE(CSJManager::Instance().rewardAd, nullptr) << "the next video loads after the close";
  EXPECT_TRUE(Tips->empty());
}

TEST_F(StandInAdTest, ClosedEarlyTheAdvertStillGrants) {
  Start();
  auto answers = Answers();
  AdManager::ShowAd(Recorder(answers));
  Rt.Advance(1.0);
  Element("F_Video/F_BarBtn")->GetComponent<XButton>()->Press();
  EXPECT_EQ(Logs.Count(engine::log::Level::Info, "CSJ激励视频点击"), 1);
  // After 1 of the 5 seconds the close button is still hidden, so the overlay is closed through
  // the manager instead.
  UIManager::Instance().CloseAll();
  EXPECT_EQ(Logs.Count(engine::log::Level::Info, "CSJ激励视频跳过"), 1);
  EXPECT_EQ(*answers, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 1);
}

TEST_F(StandInAdTest, ASecondOfferWhileTheAdvertPlaysGetsTheReward) {
  Start();
  auto first = Answers(), second = Answers();
  AdManager::ShowAd(Recorder(first));
  AdManager::ShowAd(Recorder(second));
  // Either message may report the clash; the sum demands exactly one error between them.
  EXPECT_EQ(Logs.Errors("AdVideoPanel界面已存在") + Logs.Errors("激励视频已展示过"), 1);
  Rt.Advance(AdVideoPanel::VideoSeconds + 0.05);
  CloseButton()->GetComponent<XButton>()->Press();
  // The later callback takes the earlier one's place: one advert gives one answer and counts once.
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(*second, std::vector<bool>{true});
  EXPECT_EQ(TodayAdNum(), 1);
}

TEST_F(StandInAdTest, FailureSwitchesLeaveOffersWithTheTipOnly) {
  struct Case {
    AdStandInMode Mode;
    const char* Logged;  // the error line that says why
  };
  const Case cases[] = {{AdStandInMode::FailInit, "CSJ初始化失败"}, {AdStandInMode::FailLoad, "CSJ激励视频加载失败: 20001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    // Both cases share one fixture, so leftovers from the first would break the exact counts of
    // the second.
    Logs.Clear();
    Tips->clear();
    Start({.Ads = c.Mode});
    EXPECT_EQ(CSJManager::Instance().rewardAd, nullptr);
    // The message may be logged at either level, but must appear once in total.
    EXPECT_EQ(Logs.Count(engine::log::Level::Info, c.Logged) + Logs.Errors(c.Logged), 1);
    auto answers = Answers();
    AdManager::ShowAd(Recorder(answers));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(*Tips, std::vector<std::string>{"广告未加载"});
    // Leaves time for a late answer, so the empty list shows that none comes.
    Rt.Advance(1.0);
    EXPECT_TRUE(answers->empty());
    EXPECT_EQ(TodayAdNum(), 0);
  }
}

}  // namespace
}  // namespace platformtest
