// What the start-up tests share: a fresh process per test (the managers, the bus and the screen
// manager live for the whole process), the real game headless on the built assets with its store in
// a temporary folder, a login service the test drives by hand, and recorders for log lines and events.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "support/FreshProcess.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UIManager.h"
#include "game/GameEnter.h"
#include "game/data/Data.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"
#include "platform/login/HykbLogin.h"

namespace startuptest {

using testing_support::InFreshProcess;

using LogLines = testing_support::LogLines;

// A login service that answers only when the test says so.
class ManualLogin : public IHykbLoginService {
 public:
  void SetUserListener(std::shared_ptr<HykbUserListener> listener) override { User = std::move(listener); }
  void SetAntiAddictionListener(std::shared_ptr<HykbAntiAddictionListener>) override {}
  void Init(const std::string&, std::int32_t, std::shared_ptr<HykbInitListener> listener) override {
    ++Inits;
    InitListener = std::move(listener);
  }
  std::optional<HykbUser> GetUser() const override { return Held; }
  void Login() override { ++Logins; }

  // The platform started; with a held user that is the login.
  void Started() { InitListener->onSucceed(); }
  void LoggedIn() {
    Held = HykbUser{.UserId = "10001", .Nick = "试剑", .Token = "t"};
    User->onLoginSucceed(Held);
  }
  void Refused(std::int32_t code) { User->onLoginFailed(code, "登录失败"); }

  int Inits = 0, Logins = 0;
  std::optional<HykbUser> Held;
  std::shared_ptr<HykbInitListener> InitListener;
  std::shared_ptr<HykbUserListener> User;
};

// Times (game clock) at which events of type T were raised.
template <class T>
class Raised {
 public:
  Raised() {
    EventManger::Instance().Register<T>(EventManger::CallBackType<T>::Keyed(this, [this](const T& e) {
      Times.push_back(engine::Runtime::Current().GetClock().GameTime());
      Events.push_back(e);
    }));
  }
  ~Raised() { EventManger::Instance().UnRegister<T>(EventManger::CallBackType<T>::Keyed(this, [](const T&) {})); }
  Raised(const Raised&) = delete;
  std::vector<double> Times;
  std::vector<T> Events;
};

// The real game, headless on the built assets, with its store in a folder of its own. Launch places
// the entry; the start-up runs on the first frame.
class Game {
 public:
  explicit Game(engine::AppOptions options = Options()) : App(std::move(options)) {
    Folder = std::filesystem::temp_directory_path() / ("jx-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(Folder);
  }
  ~Game() {
    GameEnter::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  Game(const Game&) = delete;

  static engine::AppOptions Options() {
    engine::AppOptions o;
    o.Headless = true;
    o.AssetRoot = JX_ASSET_DIR;
    return o;
  }

  // Launches the game with the stand-ins set up as `switches` ask; `login` replaces the login service.
  void Launch(PlatformSwitches switches = {}, std::unique_ptr<IHykbLoginService> login = nullptr) {
    GameEnter::Launch(App, GameEnter::StorePath(Folder.string()));
    RegisterPlatformComponents(App.Registry());
    SetUpPlatformServices(App.Assets(), switches);
    if (login) HykbLogin::Use(std::move(login));
  }
  // Launches with the login the test drives and runs the start-up frame.
  ManualLogin& LaunchWithManualLogin() {
    auto login = std::make_unique<ManualLogin>();
    ManualLogin& handle = *login;
    Launch({}, std::move(login));
    Advance(App.Options().FrameStep);
    return handle;
  }
  // Launches with the stand-in login and runs until the menu is open.
  void LaunchToMenu() {
    Launch();
    for (int i = 0; i < 600 && !Open("MenuPanel"); ++i) Advance(App.Options().FrameStep);
    ASSERT_NE(Open("MenuPanel"), nullptr) << "the menu did not open";
  }

  void Advance(double seconds) { App.Advance(seconds); }
  double Now() { return App.GetRuntime().GetClock().GameTime(); }
  BasePanel* Open(const std::string& panel) { return ScriptRunner::FindPanel(panel); }
  engine::GameObject* Find(const std::string& address) {
    std::string error;
    return ScriptRunner::Resolve(address, error);
  }
  // Runs script lines; fails the test with the runner's message on the first failing one.
  void Run(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      std::string error;
      ASSERT_TRUE(Runner.RunLine(line, error)) << line << ": " << error;
    }
  }
  // The text of the active text element at `address`, or "(none)".
  std::string TextOf(const std::string& address) {
    engine::GameObject* o = Find(address);
    if (!o) return "(none)";
    auto* text = o->GetComponent<engine::Text>();
    return text ? text->GetText() : "(none)";
  }

  LogLines Logs;
  engine::Application App;
  std::filesystem::path Folder;
  ScriptRunner Runner{App};
};

}  // namespace startuptest
