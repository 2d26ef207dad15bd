// The stand-in login service's start and login.
#include "platform/standin/StandInLogin.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/login/LoginFailPanel.h"
#include "platform/standin/Later.h"

// Answers start and login requests after a delay, judging the state when the answer comes due. A
// login asked for right after the start therefore succeeds on the game clock in Normal mode with a
// valid id: the start finishes at 0.2 s, the login is judged at 0.5 s. Both paths fill _User
// before telling the listener, so GetUser already holds the player inside the callback.
HykbUser StandInLogin::Player() { return HykbUser{.UserId = "73105286", .Nick = "云游剑客", .Token = "a6f0c2e95d1b4f87"}; }

void StandInLogin::Init(const std::string& gameId, std::int32_t orientation, std::shared_ptr<HykbInitListener> listener) {
  _Orientation = orientation;
  RunLater(InitSeconds, [this, alive = std::weak_ptr<const void>(_Life), gameId, listener = std::move(listener)] {
    if (alive.expired() || !listener) return;
    // Exactly five digits: "12345" passes, "1234" and "12a45" do not. The lambda takes unsigned
    // char because isdigit is undefined for negative values.
    bool validId = gameId.size() == 5 &&
                   std::all_of(gameId.begin(), gameId.end(), [](unsigned char c) { return std::isdigit(c); });
    if (_Mode == LoginStandInMode::FailInit) {
      listener->onFailed(InitFailedCode, "登录服务初始化失败");
      return;
    }
    if (!validId) {
      listener->onFailed(BadGameIdCode, "游戏ID无效: " + gameId);
      return;
    }
    _Initialised = true;
    if (_Mode == LoginStandInMode::Existing) _User = Player();
    listener->onSucceed();
  });
}

void StandInLogin::Login() {
  ++_LoginCount;
  RunLater(LoginSeconds, [this, alive = std::weak_ptr<const void>(_Life)] {
    if (alive.expired() || !_UserListener) return;
    // The local copy keeps the listener alive if its callback installs another one.
    std::shared_ptr<HykbUserListener> listener = _UserListener;
    if (!_Initialised) {
      listener->onLoginFailed(NotInitialisedCode, "登录服务未初始化");
    } else if (_Mode == LoginStandInMode::FailLogin && !_Refused) {
      // Set before the listener hears of the refusal, so the next login to come due, from the
      // retry screen or elsewhere, succeeds.
      _Refused = true;
      listener->onLoginFailed(_FailCode, "登录失败，错误码" + std::to_string(_FailCode));
      // The platform's own screen says so and offers to log in again; the game waits on its splash.
      LoginFailPanel::Show(_FailCode, [this, alive = std::weak_ptr<const void>(_Life)] {
        if (!alive.expired()) Login();
      });
    } else {
      _User = Player();
      listener->onLoginSucceed(_User);
    }
  });
}
