// The game's entry: what the application must provide, the start-up routine, and the loading that
// follows the login.
#include "game/GameEnter.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/FrameworkComponents.h"
#include "framework/Log.h"
#include "framework/audio/Audio.h"
#include "framework/core/SceneSingleton.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/ui/UIManager.h"
#include "framework/util/PlatformHelper.h"
#include "game/GameComponents.h"
#include "game/ads/AdManager.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SplashPanel.h"

namespace {

constexpr const char* StoreFile = "store.db";
constexpr const char* LostRecordTitle = "存档无法读取";
constexpr const char* LostRecordText = "原有的存档已损坏，无法读取。\n它已被完整保留，游戏将以新的存档开始。";

// The way back to the menu at the end of a life: every screen closed, then the menu with the tip
// layer above it again.
void ReturnToMenu() {
  UIManager& ui = UIManager::Instance();
  ui.CloseAll();
  ui.Show<MenuPanel>();
  ui.Show<AutoTipPanel>();
}

// Told once, on the menu of the launch that found it: the player's progress is gone from the game but
// not from the phone, and the game goes on with a new record.
void ShowLostRecordNotice() {
  if (SaveHelper::DamagedFileKept().empty() && Data::KeptUnreadableRecord().empty()) return;
  SecondPanel::ShowPanel(nullptr, LostRecordTitle, LostRecordText, false);
}

}  // namespace

std::string GameEnter::StorePath(const std::string& dataDir) {
  if (dataDir.empty()) return engine::KeyValueStore::UserDataPath("jianxiu", "jianxiu", StoreFile);
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) throw engine::StoreError("cannot create the data folder " + dataDir + ": " + error.message());
  return (std::filesystem::path(dataDir) / StoreFile).string();
}

GameEnter* GameEnter::Launch(engine::Application& app, const std::string& storePath) {
  SaveHelper::Open(storePath);
  engine::ComponentRegistry& registry = app.Registry();
  RegisterFrameworkComponents(registry);
  RegisterGameComponents(registry);
  // Sources made before the settings are loaded still start with the stored mute state.
  Audio::SetMuteSettings([] { return Data::BMusicMute(); }, [] { return Data::BSoundMute(); });
  // Going to the background, and closing the window, saves the record at once.
  app.OnPause = [](bool paused) { SceneSingletonBase::SendApplicationPause(paused); };
  Client::Instance().ReturnToMenu = &ReturnToMenu;
  engine::GameObject* entry = app.GetRuntime().GetScene().CreateObject("GameEnter");
  return entry->AddComponent<GameEnter>();
}

void GameEnter::Shutdown() {
  // A game that ends by itself (not through a closed window) has not been paused: save here too.
  SceneSingletonBase::SendApplicationPause(true);
  SceneSingletonBase::SendApplicationQuit();
  SaveHelper::Close();
}

void GameEnter::Start() {
  try {
    PlatformHelper::InitPlatformInfo();
    // The application's window loop already runs at 60 frames a second; nothing to ask for here.
    EventManger::Instance().Register<::InitGame>(MakeDelegate<&GameEnter::InitGame>());
    Client::Instance().InitClient();
    UIManager& ui = UIManager::Instance();
    ui.InitRoot();
    if (!ui.Show<SplashPanel>()) Log::Error("SplashPanel无法打开");
    if (!ui.Show<AutoTipPanel>()) Log::Error("AutoTipPanel无法打开");
  } catch (const std::exception& e) {
    Log::Error(std::string("GameEnter启动失败: ") + e.what());
  }
}

void GameEnter::OnDestroy() { EventManger::Instance().UnRegister<::InitGame>(MakeDelegate<&GameEnter::InitGame>()); }

void GameEnter::InitGame(const ::InitGame&) {
  Config::Init();
  Data::Init("");
  AdManager::InitAd();
  // The splash gives way to the menu on this event, so the notice opens above the menu.
  EventManger::Instance().Excute(InitFinish{});
  ShowLostRecordNotice();
}
