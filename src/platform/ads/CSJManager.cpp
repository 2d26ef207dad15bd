// The ad network wrapper: start-up configuration, loading, showing and the listeners' reports.
#include "platform/ads/CSJManager.h"

#include <functional>
#include <thread>
#include <utility>

#include "framework/Log.h"
#include "framework/events/EventManger.h"

namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

// Clearing _Loading matters as much as the other resets: a load the replaced network never answers
// would otherwise keep ShowRewardAd from asking for a new one. With _Started false, that fallback
// load also waits until InitAd has succeeded again.
void CSJManager::SetNetwork(std::unique_ptr<IRewardVideoNetwork> network) {
  _Network = std::move(network);
  rewardAd = nullptr;
  _Started = false;
  _Loading = false;
}

// ------------------------------------------------------------------------------------ start-up

void CSJManager::InitAd() {
  // A thread id has no numeric value, so its hash is cut to 32 bits, enough for a log line. It is
  // taken before the network check and is therefore recorded even when start-up stops there.
  MainThreadId = static_cast<std::int32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  if (!_Network) {
    Log::Error("CSJ广告服务未安装，无法初始化");
    return;
  }
  AdSdkConfig config;
  // AppID and CONFIG_JSON_STR are copied during this call, so both must be set before InitAd.
  // VideoId is read later, by RewardSlot at each load.
  config.AppId = AppID;
  config.AppName = "APP测试媒体";
  config.UseMediation = true;
  config.Debug = true;
  config.Mediation = GetMediationConfig();
  config.Privacy = GetPrivacyConfiguration();
  config.AgeGroup = 0;
  config.Paid = false;
  config.TitleBarTheme = 0;
  config.KeyWords = "";
  // Init has to come first, because Start takes no configuration of its own.
  _Network->Init(config);
  _Network->Start([this](bool success, const std::string& message) { SdkInitCallback(success, message); });
}

void CSJManager::SdkInitCallback(bool success, const std::string& message) {
  Log::Info("CSJ初始化" + std::string(success ? "成功" : "失败") + ": " + message + " 线程" +
            std::to_string(MainThreadId));
  Log::Info("CSJ是否就绪: " + Flag(_Network && _Network->IsReady()));
  // After a failed start this stays false, and ShowRewardAd then shows its tip without asking for
  // a load.
  _Started = success;
  if (success) LoadRewardAd();
}

MediationConfig CSJManager::GetMediationConfig() const {
  MediationConfig config;
  config.LocalConfig = CONFIG_JSON_STR;
  config.User.Age = 18;
  config.User.Gender = "male";
  config.User.Channel = "channel";
  config.User.SubChannel = "sub-channel";
  config.User.UserId = "user-id";
  config.User.UserValueGroup = "user-value-group";
  config.User.CustomInfos = {{"customKey", "customValue"}};
  return config;
}

PrivacyConfig CSJManager::GetPrivacyConfiguration() const {
  PrivacyConfig privacy;
  privacy.CanUsePhoneState = false;
  privacy.CanUseLocation = false;
  privacy.Latitude = 39.4;
  privacy.Longitude = 115.7;
  privacy.UserPrivacy = {{"motion_info", "1"}, {"bum_limit_personal_cpus", "0"}, {"installUninstallListen", "1"}};
  privacy.ProgrammaticRecommend = false;
  privacy.CanUseOaid = false;
  privacy.LimitPersonalAds = false;
  return privacy;
}

// ------------------------------------------------------------------------------ loading, showing

RewardAdSlot CSJManager::RewardSlot() const {
  RewardAdSlot slot;
  slot.CodeId = VideoId;
  slot.UserId = "user123";
  slot.Orientation = 0;
  slot.RewardName = "银币";
  slot.RewardAmount = 777;
  slot.MediaExtra = "media_extra";
  slot.Mediation.Extra = {{"gromoreExtra", "gromoreExtraData"}, {"pangle", "pangleCustomData"}};
  slot.Mediation.ScenarioId = "reward-m-scenarioId";
  slot.Mediation.BidNotify = true;
  slot.Mediation.UseSurfaceView = false;
  return slot;
}

void CSJManager::LoadRewardAd() {
  // Dropped before the network check, so a load that cannot even begin still leaves no old video
  // to show.
  rewardAd = nullptr;
  if (!_Network) {
    Log::Error("CSJ广告服务未安装，无法加载广告");
    return;
  }
  // Set before the request: a network that answers inside the call clears the flag through the
  // listener, and setting it afterwards would leave it true with no answer to come.
  _Loading = true;
  _Network->LoadRewardVideoAd(RewardSlot(), std::make_shared<LoadListener>(*this));
}

void CSJManager::LoadMediationRewardAd() { LoadRewardAd(); }

void CSJManager::ShowRewardAd() {
  // Empty until a load completes, after a failed load and after a close, since OnAdClose requests
  // no new video itself. While a load is pending, repeated calls show the tip but start no second
  // load.
  if (!rewardAd) {
    Log::Error("CSJ激励视频未加载");
    EventManger::Instance().Excute(ShowTipEvent{.Tip = "广告未加载"});
    // A failed load would otherwise leave the game without ads until it restarts.
    if (_Started && !_Loading) LoadRewardAd();
    return;
  }
  // The local copy keeps the video alive through the show call, even if its close is reported
  // meanwhile and OnAdClose clears rewardAd.
  std::shared_ptr<IRewardVideoAd> ad = rewardAd;
  // The listeners and the controller are attached before showing, so that the first reports
  // already have a receiver.
  ad->SetRewardAdInteractionListener(std::make_shared<InteractionListener>(*this));
  ad->SetRewardAdPlayAgainInteractionListener(std::make_shared<PlayAgainInteractionListener>(*this));
  ad->SetRewardPlayAgainController(std::make_shared<PlayAgainController>(*this));
  ad->ShowRewardVideoAd();
}

void CSJManager::ShowMediationRewardAd() { ShowRewardAd(); }

// ----------------------------------------------------------------------------------- listeners

void CSJManager::LoadListener::OnError(std::int32_t code, const std::string& message) {
  // Lets the next ShowRewardAd retry; rewardAd is already empty since LoadRewardAd began.
  _Manager._Loading = false;
  Log::Error("CSJ激励视频加载失败: " + std::to_string(code) + " " + message);
}

// The video counts as ready from here on, without waiting for OnRewardVideoCached, which only
// logs. A null `ad` would leave rewardAd empty, which ShowRewardAd treats as not loaded.
void CSJManager::LoadListener::OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) {
  _Manager._Loading = false;
  _Manager.rewardAd = std::move(ad);
  Log::Info("CSJ激励视频加载完成");
}

void CSJManager::LoadListener::OnRewardVideoCached() { Log::Info("CSJ激励视频缓存完成"); }

void CSJManager::InteractionListener::OnAdShow() { Log::Info("CSJ激励视频展示"); }
void CSJManager::InteractionListener::OnAdVideoBarClick() { Log::Info("CSJ激励视频点击"); }

void CSJManager::InteractionListener::OnAdClose() {
  Log::Info("CSJ激励视频关闭");
  // Cleared before the event goes out: if a handler loads the next video at once, clearing
  // afterwards would throw that new video away.
  _Manager.rewardAd = nullptr;
  // Raised on every reported close with the same result 0. Skip, completion, error and reward
  // reports are only logged and do not change it.
  EventManger::Instance().Excute(ShowCSJResultEvent{.result = 0});
}

void CSJManager::InteractionListener::OnVideoSkip() { Log::Info("CSJ激励视频跳过"); }
void CSJManager::InteractionListener::OnVideoComplete() { Log::Info("CSJ激励视频播放完成"); }
void CSJManager::InteractionListener::OnVideoError() { Log::Error("CSJ激励视频播放出错"); }

void CSJManager::InteractionListener::OnRewardArrived(bool isRewardValid, std::int32_t rewardType,
                                                      const std::string& extraInfo) {
  Log::Info("CSJ激励视频奖励: 校验" + Flag(isRewardValid) + " 类型" + std::to_string(rewardType) + " " + extraInfo);
}

void CSJManager::PlayAgainInteractionListener::OnAdShow() {
  // GetPlayAgainCondition stores the count when the network asks; it becomes the current one only
  // when that replay is shown. Asked with 1, the next count is 1 and this show logs 第1个; a later
  // question with 2 leaves the current count at 1 until the next show.
  MNowPlayAgainCount = MNextPlayAgainCount;
  Log::Info("CSJ再看一个展示: 第" + std::to_string(MNowPlayAgainCount) + "个");
}
void CSJManager::PlayAgainInteractionListener::OnAdVideoBarClick() { Log::Info("CSJ再看一个点击"); }
// Unlike the close of the first video, this neither clears rewardAd nor raises ShowCSJResultEvent.
void CSJManager::PlayAgainInteractionListener::OnAdClose() { Log::Info("CSJ再看一个关闭"); }
void CSJManager::PlayAgainInteractionListener::OnVideoSkip() { Log::Info("CSJ再看一个跳过"); }
void CSJManager::PlayAgainInteractionListener::OnVideoComplete() { Log::Info("CSJ再看一个播放完成"); }
void CSJManager::PlayAgainInteractionListener::OnVideoError() { Log::Error("CSJ再看一个播放出错"); }

void CSJManager::PlayAgainInteractionListener::OnRewardArrived(bool isRewardValid, std::int32_t rewardType,
                                                               const std::string& extraInfo) {
  Log::Info("CSJ再看一个奖励: 校验" + Flag(isRewardValid) + " 类型" + std::to_string(rewardType) + " " + extraInfo);
}

void CSJManager::PlayAgainController::GetPlayAgainCondition(
    std::int32_t nextPlayAgainCount, const std::function<void(const PlayAgainAnswer&)>& callback) {
  // Stored before the callback runs, because the answer may start the replay at once and OnAdShow
  // reads this count.
  MNextPlayAgainCount = nextPlayAgainCount;
  Log::Info("CSJ再看一个: 第" + std::to_string(nextPlayAgainCount) + "个");
  // Calling an empty std::function throws, hence the check. The amount is text built from the
  // count: for 2 the answer carries "2个".
  if (callback) callback(PlayAgainAnswer{.Allowed = true, .RewardName = "金币",
                                         .RewardAmount = std::to_string(nextPlayAgainCount) + "个"});
}
