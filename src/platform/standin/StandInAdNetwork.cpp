// The stand-in network's start, loads and videos.
#include "platform/standin/StandInAdNetwork.h"

#include <utility>

#include "framework/Log.h"
#include "framework/ui/UIManager.h"
#include "platform/standin/AdVideoPanel.h"
#include "platform/standin/Later.h"

// Plays a rewarded-video network with timers and a mode, deciding each outcome when its delay ends
// and not when the call is made. The configuration must be stored before the start's answer comes
// due, and the start must have succeeded before a load's answer does, because _Ready is read at
// that moment. A successful load hands its listener a video object, which opens the overlay and
// turns the overlay's events into listener calls.
void StandInAdNetwork::Init(const AdSdkConfig& config) { _Config = config; }

void StandInAdNetwork::Start(std::function<void(bool success, const std::string& message)> callback) {
  // `this` is captured raw, so `alive` has to be tested before any member is read. A network
  // destroyed 0.1 s after the call is gone at 0.2 s, and the callback is then not called at all.
  RunLater(StartSeconds, [this, alive = std::weak_ptr<const void>(_Life), callback = std::move(callback)] {
    if (alive.expired()) return;  // replaced before it answered
    if (_Mode == AdStandInMode::FailInit) {
      // A failed start also withdraws an earlier success: loads that come due afterwards report
      // NotStartedCode.
      _Ready = false;
      callback(false, "code " + std::to_string(StartFailedCode) + ": 广告服务初始化失败");
      return;
    }
    if (_Config.AppId.empty()) {
      _Ready = false;
      callback(false, "code " + std::to_string(StartFailedCode) + ": 缺少应用ID");
      return;
    }
    _Ready = true;
    callback(true, "stand-in network for app " + _Config.AppId);
  });
}

void StandInAdNetwork::LoadRewardVideoAd(const RewardAdSlot& slot, std::shared_ptr<IRewardVideoLoadListener> listener) {
  RunLater(LoadSeconds, [this, alive = std::weak_ptr<const void>(_Life), slot, listener = std::move(listener)] {
    if (alive.expired() || !listener) return;
    // The first matching reason wins: an unstarted network in FailLoad mode reports
    // NotStartedCode, not NoFillCode.
    if (!_Ready) {
      listener->OnError(NotStartedCode, "广告服务未启动");
    } else if (_Mode == AdStandInMode::FailLoad) {
      listener->OnError(NoFillCode, "暂无可播放的广告");
    } else if (slot.CodeId.empty() || (!ExpectedSlot.empty() && slot.CodeId != ExpectedSlot)) {
      // An empty id lands here even when ExpectedSlot is empty and accepts any other id.
      listener->OnError(BadSlotCode, "广告位ID无效: " + slot.CodeId);
    } else {
      // The video must be owned by a shared_ptr, since showing it calls shared_from_this.
      listener->OnRewardVideoAdLoad(std::make_shared<StandInRewardVideoAd>(slot));
      // The stand-in's video is local, so it is cached as soon as it is loaded.
      listener->OnRewardVideoCached();
    }
  });
}

// ------------------------------------------------------------------------------------- a video

void StandInRewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> listener) {
  _Listener = std::move(listener);
}

void StandInRewardVideoAd::SetRewardAdPlayAgainInteractionListener(
    std::shared_ptr<IRewardAdInteractionListener> listener) {
  _AgainListener = std::move(listener);
}

void StandInRewardVideoAd::SetRewardPlayAgainController(std::shared_ptr<IRewardAdPlayAgainController> controller) {
  _AgainController = std::move(controller);
}

void StandInRewardVideoAd::ShowRewardVideoAd() {
  if (_Shown) {
    Log::Error("激励视频已展示过，不能再次展示");
    if (_Listener) _Listener->OnVideoError();
    return;
  }
  AdVideoPanel* overlay = UIManager::Instance().Show<AdVideoPanel>(AdVideoPanel::LayoutPath);
  if (!overlay) {
    if (_Listener) _Listener->OnVideoError();
    return;
  }
  // Set only once the overlay is open, so a video whose overlay failed to open may be shown again.
  _Shown = true;
  _Overlay = overlay;
  // The overlay keeps its video alive until it closes; the listeners are read when each report
  // arrives, so listeners attached again by a later offer hear the close.
  std::shared_ptr<StandInRewardVideoAd> self = shared_from_this();
  overlay->OnVideoEnd = [self] {
    if (!self->_Listener) return;
    self->_Listener->OnVideoComplete();
    // A reward named "金币" with amount 5 arrives as "金币×5".
    self->_Listener->OnRewardArrived(true, 0, self->_Slot.RewardName + "×" + std::to_string(self->_Slot.RewardAmount));
  };
  overlay->OnBarClick = [self] {
    if (self->_Listener) self->_Listener->OnAdVideoBarClick();
  };
  overlay->OnVideoClosed = [self] {
    // Skip is reported before close, and only for a panel still there and unfinished; a panel
    // already gone counts as no skip.
    AdVideoPanel* panel = self->_Overlay.Get();
    bool early = panel && !panel->IsFinished();
    if (!self->_Listener) return;
    if (early) self->_Listener->OnVideoSkip();
    self->_Listener->OnAdClose();
  };
  if (_Listener) _Listener->OnAdShow();
}
