// The login wrapper: start-up, login and what each reported outcome does.
#include "platform/login/HykbManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/Log.h"

void HykbManager::SetCallBack(std::function<void(bool)> callBack) { LoginCallBack = std::move(callBack); }

void HykbManager::InitSDK() {
  // Installed before Init, since a successful start leads straight to DoLogin, whose outcome needs
  // this listener.
  HykbLogin::SetUserListener(std::make_shared<HykbUserListenerProxy>(*this));
  HykbLogin::Init(GameId, HykbContext::SCREEN_PORTRAIT, std::make_shared<HykbInitListenerProxy>(*this));
}

void HykbManager::DoLogin() {
  // A held user skips the login flow; otherwise the outcome comes back through onLoginSucceed.
  // Both paths end in ReportLoggedIn.
  if (std::optional<HykbUser> user = HykbLogin::GetUser()) {
    Log::Info("Hykb已登录: " + user->toString());
    ReportLoggedIn();
    return;
  }
  HykbLogin::Login();
}

void HykbManager::ReportLoggedIn() {
  if (_LoggedIn) {
    Log::Info("Hykb重复登录，已忽略");
    return;
  }
  // Set before the callback, so a login reported from inside it is ignored. It is set even with no
  // callback installed, and one added later is not called.
  _LoggedIn = true;
  if (LoginCallBack) LoginCallBack(true);
}

void HykbManager::HykbInitListenerProxy::onSucceed() {
  if (HykbManager* manager = _Manager.Get()) manager->DoLogin();
}

// The game stays on the splash screen; the platform has already shown why.
void HykbManager::HykbInitListenerProxy::onFailed(std::int32_t code, const std::string& message) {}

void HykbManager::HykbUserListenerProxy::onLoginSucceed(const std::optional<HykbUser>& user) {
  HykbManager* manager = _Manager.Get();
  // A success without a user is dropped silently: _LoggedIn stays false and a later login can
  // still count.
  if (!manager || !user) return;
  Log::Info(user->toString());
  manager->ReportLoggedIn();
}

void HykbManager::HykbUserListenerProxy::onLoginFailed(std::int32_t code, const std::string& message) {
  // Only listed codes end the game: 2003 requests a quit, while 2004 is just logged and the game
  // keeps running.
  if (std::find(std::begin(QuitCodes), std::end(QuitCodes), code) != std::end(QuitCodes)) {
    Log::Info("Hykb登录失败" + std::to_string(code) + "，退出游戏: " + message);
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().RequestQuit();
    return;
  }
  Log::Info(message);
}

void HykbManager::HykbUserListenerProxy::onSwitchUser(const std::optional<HykbUser>& user) {}
