// What the ad and login tests share: a runtime on the build's real assets with every component
// registered, a player record in a throw-away store on a pinned clock, recorders for tips and
// grants, and a scripted ad network whose loads and closes the test delivers by hand.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "framework/FwFixture.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/PlatformHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/ads/AdManager.h"
#include "game/data/Data.h"
#include "platform/PlatformSetup.h"
#include "platform/ads/CSJManager.h"
#include "platform/login/HykbLogin.h"

namespace platformtest {

using fwtest::LogLines;

// A video the test closes by hand.
struct ScriptedVideo : IRewardVideoAd {
  std::shared_ptr<IRewardAdInteractionListener> Listener, AgainListener;
  std::shared_ptr<IRewardAdPlayAgainController> Controller;
  int Shows = 0;

  void SetRewardAdInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l) override { Listener = l; }
  void SetRewardAdPlayAgainInteractionListener(std::shared_ptr<IRewardAdInteractionListener> l) override {
    AgainListener = l;
  }
  void SetRewardPlayAgainController(std::shared_ptr<IRewardAdPlayAgainController> c) override { Controller = c; }
  void ShowRewardVideoAd() override { ++Shows; }
  // The player closes the video: what the network reports to the listener attached last.
  void Close() { Listener->OnAdClose(); }
};

// A network that records what it is asked and answers only when the test says so.
struct ScriptedNetwork : IRewardVideoNetwork {
  AdSdkConfig Config;
  int Inits = 0;
  std::function<void(bool, const std::string&)> StartCallBack;
  std::vector<RewardAdSlot> Slots;
  std::vector<std::shared_ptr<IRewardVideoLoadListener>> LoadListeners;
  bool Ready = false;

  void Init(const AdSdkConfig& config) override {
    Config = config;
    ++Inits;
  }
  void Start(std::function<void(bool, const std::string&)> callback) override { StartCallBack = std::move(callback); }
  bool IsReady() const override { return Ready; }
  void LoadRewardVideoAd(const RewardAdSlot& slot, std::shared_ptr<IRewardVideoLoadListener> listener) override {
    Slots.push_back(slot);
    LoadListeners.push_back(std::move(listener));
  }

  void FinishStart(bool success) {
    Ready = success;
    StartCallBack(success, success ? "ok" : "refused");
  }
  // Completes the newest load with a fresh video.
  std::shared_ptr<ScriptedVideo> DeliverVideo() {
    auto video = std::make_shared<ScriptedVideo>();
    LoadListeners.back()->OnRewardVideoAdLoad(video);
    return video;
  }
};

class PlatformTest : public ::testing::Test {
 protected:
  // 2026-01-01 04:00 UTC; the record was last saved at the same instant, so no daily reset runs.
  static constexpr int32_t Now = 1767240000;

  PlatformTest() {
    engine::log::SetConsoleEnabled(false);
    engine::RegisterUiComponents(Registry);
    engine::RegisterAudioComponents(Registry);
    RegisterFrameworkComponents(Registry);
    RegisterPlatformComponents(Registry);
    Assets.SetRoot(JX_ASSET_DIR);
    Assets.SetRegistry(&Registry);
    Display.SetSize(1080, 1920);

    auto at = std::chrono::system_clock::time_point(std::chrono::seconds(Now));
    TimeUtil::SetClock([at] { return at; });
    TimeUtil::SetServerTime(Now);
    StoreFile = std::filesystem::temp_directory_path() /
                ("jx-platform-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial) + ".db");
    SaveHelper::Open(StoreFile.string());
    Data::PlayerDataKey = "PlayerDataSaveKey";
    Data::PlayerData = std::make_unique<PlayerData>();
    Data::PlayerData->LastSaveTime = Now;

    PlatformHelper::PlatformType = PlatformType::Andriod;
    EventManger::Instance().Register<ShowTipEvent>(
        EventManger::CallBackType<ShowTipEvent>::Keyed(this, [tips = Tips](const ShowTipEvent& e) {
          tips->push_back(e.Tip);
        }));
  }

  ~PlatformTest() override {
    EventManger& bus = EventManger::Instance();
    bus.UnRegister<ShowTipEvent>(EventManger::CallBackType<ShowTipEvent>::Keyed(this, [](const ShowTipEvent&) {}));
    // Each test subscribes the ad facade itself when it starts the ads.
    bus.UnRegister<ShowCSJResultEvent>(MakeDelegate<&AdManager::OnCSJAdResult>());
    Rt.GetScene().Clear();
    CSJManager::Instance().SetNetwork(nullptr);
    HykbLogin::Use(nullptr);
    PlatformHelper::PlatformType = PlatformType::Editor;
    Data::PlayerData.reset();
    SaveHelper::Close();
    TimeUtil::SetClock({});
    std::error_code ignored;
    std::filesystem::remove(StoreFile, ignored);
    std::filesystem::remove(StoreFile.string() + "-wal", ignored);
    std::filesystem::remove(StoreFile.string() + "-shm", ignored);
  }

  // A scripted network behind the ad wrapper, with this game's ids; the wrapper owns it.
  ScriptedNetwork& UseScriptedNetwork() {
    auto network = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork& net = *network;
    CSJManager& csj = CSJManager::Instance();
    csj.AppID = "5417309";
    csj.VideoId = "958203614";
    csj.CONFIG_JSON_STR = R"({"cypher":2,"message":"bWVkaWF0aW9u"})";
    csj.SetNetwork(std::move(network));
    return net;
  }

  // An offer's callback that records every answer it gets (the facade may keep it past the test).
  AdManager::CallBack Recorder(std::shared_ptr<std::vector<bool>> into) {
    return [into](bool granted) { into->push_back(granted); };
  }
  static std::shared_ptr<std::vector<bool>> Answers() { return std::make_shared<std::vector<bool>>(); }

  int TodayAdNum() const { return Data::PlayerData->TodayAdNum; }

  inline static int Serial = 0;
  LogLines Logs;
  engine::Runtime Rt;
  engine::Screen& Display = Rt.Service<engine::Screen>();
  engine::AssetStore& Assets = Rt.Service<engine::AssetStore>();
  engine::ComponentRegistry& Registry = Rt.Service<engine::ComponentRegistry>();
  std::filesystem::path StoreFile;
  std::shared_ptr<std::vector<std::string>> Tips = std::make_shared<std::vector<std::string>>();
};

}  // namespace platformtest
