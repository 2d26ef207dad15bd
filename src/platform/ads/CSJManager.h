// Our wrapper of the rewarded-video network: starts it with this game's ids, keeps one loaded video
// ready, shows it on an offer and raises ShowCSJResultEvent when the shown video closes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/Singleton.h"
#include "platform/ads/RewardVideo.h"

class CSJManager : public Singleton<CSJManager> {
 public:
  // The network's application id and rewarded-video slot id (from the platform settings).
  std::string AppID;
  std::string VideoId;
  // The mediation layer's enciphered configuration, handed to the network unchanged.
  std::string CONFIG_JSON_STR;
  // The loaded video, or none: set when a load completes, cleared when a load starts and on close.
  std::shared_ptr<IRewardVideoAd> rewardAd;

  // The thread that started the network (log lines only) and the play-again counts last reported.
  inline static std::int32_t MainThreadId = 0;
  inline static std::int32_t MNowPlayAgainCount = 0;
  inline static std::int32_t MNextPlayAgainCount = 0;

  // Puts `network` behind the wrapper, forgetting any loaded video and the earlier start. Until one is
  // set, starting logs an error and no video is ever loaded.
  void SetNetwork(std::unique_ptr<IRewardVideoNetwork> network);
  IRewardVideoNetwork* Network() const { return _Network.get(); }

  // Starts the network with this game's configuration; SdkInitCallback follows.
  void InitAd();
  // Logs the outcome; after a successful start, loads the first video.
  void SdkInitCallback(bool success, const std::string& message);
  // Forgets the loaded video and loads a new one.
  void LoadRewardAd();
  // Shows the loaded video. Without one: an error line and the tip "广告未加载", and, once the network
  // has started, a new load so a later offer can succeed.
  void ShowRewardAd();
  // Same as LoadRewardAd and ShowRewardAd.
  void LoadMediationRewardAd();
  void ShowMediationRewardAd();
  // The mediation configuration and the privacy configuration the network is started with.
  MediationConfig GetMediationConfig() const;
  PrivacyConfig GetPrivacyConfiguration() const;
  // The slot every rewarded video is loaded for.
  RewardAdSlot RewardSlot() const;

  // Whether a load has been asked for and not yet answered.
  bool IsLoading() const { return _Loading; }

  // Reports of one load.
  class LoadListener : public IRewardVideoLoadListener {
   public:
    explicit LoadListener(CSJManager& manager) : _Manager(manager) {}
    void OnError(std::int32_t code, const std::string& message) override;
    void OnRewardVideoAdLoad(std::shared_ptr<IRewardVideoAd> ad) override;
    void OnRewardVideoCached() override;

   private:
    CSJManager& _Manager;
  };

  // Reports of a shown video; its close is the game's reward.
  class InteractionListener : public IRewardAdInteractionListener {
   public:
    explicit InteractionListener(CSJManager& manager) : _Manager(manager) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoSkip() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnRewardArrived(bool isRewardValid, std::int32_t rewardType, const std::string& extraInfo) override;

   private:
    CSJManager& _Manager;
  };

  // Reports of a replayed video: logged only, a replay grants nothing.
  class PlayAgainInteractionListener : public IRewardAdInteractionListener {
   public:
    explicit PlayAgainInteractionListener(CSJManager& manager) : _Manager(manager) {}
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoSkip() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnRewardArrived(bool isRewardValid, std::int32_t rewardType, const std::string& extraInfo) override;

   private:
    CSJManager& _Manager;
  };

  // Always lets the network offer a replay, with "金币" as its reward.
  class PlayAgainController : public IRewardAdPlayAgainController {
   public:
    explicit PlayAgainController(CSJManager& manager) : _Manager(manager) {}
    void GetPlayAgainCondition(std::int32_t nextPlayAgainCount,
                               const std::function<void(const PlayAgainAnswer&)>& callback) override;

   private:
    CSJManager& _Manager;
  };

 private:
  friend class Singleton<CSJManager>;
  CSJManager() = default;

  std::unique_ptr<IRewardVideoNetwork> _Network;
  bool _Started = false;  // the network reported a successful start
  bool _Loading = false;
};
