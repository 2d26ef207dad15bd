// Our wrapper of the login platform: starts it for this game, logs the player in (or takes the login
// the platform already holds) and tells the splash screen, once, that the player may enter.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "framework/core/SceneSingleton.h"
#include "platform/login/HykbLogin.h"

class HykbManager : public SceneSingleton<HykbManager> {
 public:
  // Login failures after which the platform forbids play: the application ends.
  static constexpr std::int32_t QuitCodes[] = {2003, 2005};

  // The platform's id of this game (from the platform settings).
  inline static std::string GameId;

  // Called with true once the player is logged in; never with false. Set before InitSDK.
  std::function<void(bool)> LoginCallBack;

  // Sets LoginCallBack.
  void SetCallBack(std::function<void(bool)> callBack);
  // Installs the user listener and starts the platform for GameId in portrait; on success DoLogin follows.
  void InitSDK();
  // Reports the login the platform holds, or opens the platform's login flow.
  void DoLogin();
  // True once LoginCallBack was called.
  bool IsLoggedIn() const { return _LoggedIn; }

  class HykbInitListenerProxy : public HykbInitListener {
   public:
    explicit HykbInitListenerProxy(HykbManager& manager) : _Manager(&manager) {}
    void onSucceed() override;
    void onFailed(std::int32_t code, const std::string& message) override;

   private:
    engine::Ref<HykbManager> _Manager;  // reports after the manager is gone are dropped
  };

  class HykbUserListenerProxy : public HykbUserListener {
   public:
    explicit HykbUserListenerProxy(HykbManager& manager) : _Manager(&manager) {}
    void onLoginSucceed(const std::optional<HykbUser>& user) override;
    void onLoginFailed(std::int32_t code, const std::string& message) override;
    void onSwitchUser(const std::optional<HykbUser>& user) override;

   private:
    engine::Ref<HykbManager> _Manager;
  };

 private:
  // The splash screen waits for exactly one call; later logins (a relogin, a switched user) must not
  // start the game a second time.
  void ReportLoggedIn();
  bool _LoggedIn = false;
};
