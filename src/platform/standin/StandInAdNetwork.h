// The rewarded-video network used in this build: it starts and loads after short delays on the main
// thread, and its videos play as the advert overlay; it can be told to fail its start or every load.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "platform/ads/RewardVideo.h"

class AdVideoPanel;

enum class AdStandInMode { Normal, FailInit, FailLoad };

class StandInAdNetwork : public IRewardVideoNetwork {
 public:
  // Seconds from the call to its report, on the game clock.
  static constexpr double StartSeconds = 0.2;
  static constexpr double LoadSeconds = 0.5;
  // Codes it reports: a refused start, no advert to fill the slot, a slot id that is not ours, not started.
  static constexpr std::int32_t StartFailedCode = 4000;
  static constexpr std::int32_t NoFillCode = 20001;
  static constexpr std::int32_t BadSlotCode = 40006;
  static constexpr std::int32_t NotStartedCode = 40000;

  explicit StandInAdNetwork(AdStandInMode mode = AdStandInMode::Normal) : _Mode(mode) {}

  void Init(const AdSdkConfig& config) override;
  // Fails in FailInit mode and without an application id.
  void Start(std::function<void(bool success, const std::string& message)> callback) override;
  bool IsReady() const override { return _Ready; }
  // Fails when not started, in FailLoad mode, and for a slot other than the one it was set up with.
  void LoadRewardVideoAd(const RewardAdSlot& slot, std::shared_ptr<IRewardVideoLoadListener> listener) override;

  AdStandInMode Mode() const { return _Mode; }
  // The slot id it fills; empty accepts any (tests).
  std::string ExpectedSlot;

 private:
  AdStandInMode _Mode;
  AdSdkConfig _Config;
  bool _Ready = false;
  // Expires with the network, so answers still on their way are dropped.
  std::shared_ptr<const void> _Life = std::make_shared<char>(0);
};

// One loaded stand-in video: shown once as the advert overlay.
class StandInRewardVideoAd : public IRewardVideoAd, public std::enable_shared_from_this<StandInRewardVideoAd> {
 public:
  explicit StandInRewardVideoAd(RewardAdSlot slot) : _Slot(std::move(slot)) {}

  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) override;
  void SetRewardAdPlayAgainInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) override;
  void SetRewardPlayAgainController(std::shared_ptr<IRewardAdPlayAgainController> controller) override;
  // Opens the overlay. A video already shown, or an overlay that cannot open, reports a video error.
  // The stand-in offers no replays.
  void ShowRewardVideoAd() override;

  // The overlay while it is open.
  AdVideoPanel* Overlay() const { return _Overlay.Get(); }

 private:
  RewardAdSlot _Slot;
  bool _Shown = false;
  std::shared_ptr<IRewardAdInteractionListener> _Listener;
  std::shared_ptr<IRewardAdInteractionListener> _AgainListener;
  std::shared_ptr<IRewardAdPlayAgainController> _AgainController;
  engine::Ref<AdVideoPanel> _Overlay;
};
