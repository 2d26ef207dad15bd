// The rewarded-video network as our ad wrapper sees it: what it is started with, the slot a video is
// loaded for, the loaded video, and the listeners through which the network reports back. Any
// network that delivers a loaded video and reports its close can stand behind it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// ----------------------------------------------------------------------------- start-up values

// The mediation layer's own settings: its enciphered local configuration and the user segment.
struct MediationConfig {
  struct UserInfo {
    std::int32_t Age = 0;
    std::string Gender, Channel, SubChannel, UserId, UserValueGroup;
    std::map<std::string, std::string> CustomInfos;
  };
  std::string LocalConfig;  // handed to the network unchanged
  UserInfo User;
};

// What the network may learn about the device and the player.
struct PrivacyConfig {
  bool CanUsePhoneState = false;
  bool CanUseLocation = false;
  double Latitude = 0, Longitude = 0;
  std::map<std::string, std::string> UserPrivacy;
  bool ProgrammaticRecommend = false;
  bool CanUseOaid = false;
  bool LimitPersonalAds = false;
};

struct AdSdkConfig {
  std::string AppId, AppName;
  bool UseMediation = false;
  bool Debug = false;
  MediationConfig Mediation;
  PrivacyConfig Privacy;
  std::int32_t AgeGroup = 0;
  bool Paid = false;
  std::int32_t TitleBarTheme = 0;
  std::string KeyWords;
};

// One request for a rewarded video.
struct RewardAdSlot {
  struct MediationSlot {
    std::map<std::string, std::string> Extra;
    std::string ScenarioId;
    bool BidNotify = false;
    bool UseSurfaceView = false;
  };
  std::string CodeId, UserId;
  std::int32_t Orientation = 0;
  std::string RewardName;
  std::int32_t RewardAmount = 0;
  std::string MediaExtra;
  MediationSlot Mediation;
};

// ---------------------------------------------------------------------------------- listeners

class IRewardVideoAd;

// The outcome of one load.
class IRewardVideoLoadListener {
 public:
  virtual ~IRewardVideoLoadListener() = default;
  virtual void OnError(std::int32_t code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) = 0;
  virtual void OnRewardVideoCached() = 0;
};

// What a shown video reports while it plays; OnAdClose is the one the game acts on.
class IRewardAdInteractionListener {
 public:
  virtual ~IRewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoSkip() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoError() = 0;
  virtual void OnRewardArrived(bool isRewardValid, std::int32_t rewardType, const std::string& extraInfo) = 0;
};

// The answer to "may a replay be offered?".
struct PlayAgainAnswer {
  bool Allowed = false;
  std::string RewardName;
  std::string RewardAmount;  // text, e.g. "1个"
};

// Asked by the network before it offers a replay of the video just watched.
class IRewardAdPlayAgainController {
 public:
  virtual ~IRewardAdPlayAgainController() = default;
  virtual void GetPlayAgainCondition(std::int32_t nextPlayAgainCount,
                                     const std::function<void(const PlayAgainAnswer&)>& callback) = 0;
};

// ------------------------------------------------------------------------------- the network

// A loaded video; shown at most once.
class IRewardVideoAd {
 public:
  virtual ~IRewardVideoAd() = default;
  virtual void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) = 0;
  // The listener of a replayed video.
  virtual void SetRewardAdPlayAgainInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) = 0;
  virtual void SetRewardPlayAgainController(std::shared_ptr<IRewardAdPlayAgainController> controller) = 0;
  // Shows the video; what happens is reported to the listeners.
  virtual void ShowRewardVideoAd() = 0;
};

class IRewardVideoNetwork {
 public:
  virtual ~IRewardVideoNetwork() = default;
  // Takes the start-up values; nothing is reported yet.
  virtual void Init(const AdSdkConfig& config) = 0;
  // Starts the network; `callback(success, message)` follows on the main thread.
  virtual void Start(std::function<void(bool success, const std::string& message)> callback) = 0;
  // Whether the network has started (used for logging).
  virtual bool IsReady() const = 0;
  // Loads a rewarded video for `slot`; the outcome reaches `listener` on the main thread.
  virtual void LoadRewardVideoAd(const RewardAdSlot& slot, std::shared_ptr<IRewardVideoLoadListener> listener) = 0;
};
