// The login service used in this build: after short delays on the main thread it starts, then logs
// in a player of its own; it can be told to hold a login already, to fail its start, or to refuse
// the first login with a given code (its own screen then offers to log in again, which succeeds).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/login/HykbLogin.h"

enum class LoginStandInMode { Normal, Existing, FailInit, FailLogin };

class StandInLogin : public IHykbLoginService {
 public:
  // Seconds from the call to its report, on the game clock.
  static constexpr double InitSeconds = 0.2;
  static constexpr double LoginSeconds = 0.5;
  // Codes it reports for a refused start, a bad game id, and a login before the start.
  static constexpr std::int32_t InitFailedCode = 1001;
  static constexpr std::int32_t BadGameIdCode = 1002;
  static constexpr std::int32_t NotInitialisedCode = 1003;

  // `failCode` is the code of a refused login (FailLogin mode).
  explicit StandInLogin(LoginStandInMode mode = LoginStandInMode::Normal, std::int32_t failCode = 0)
      : _Mode(mode), _FailCode(failCode) {}

  // The player this service logs in.
  static HykbUser Player();

  void SetUserListener(std::shared_ptr<HykbUserListener> listener) override { _UserListener = std::move(listener); }
  void SetAntiAddictionListener(std::shared_ptr<HykbAntiAddictionListener> listener) override {
    _AntiAddiction = std::move(listener);  // the stand-in has no age or play-time rules to report
  }
  // Fails in FailInit mode and for a game id that is not 5 decimal digits; in Existing mode the
  // player is logged in from then on.
  void Init(const std::string& gameId, std::int32_t orientation, std::shared_ptr<HykbInitListener> listener) override;
  std::optional<HykbUser> GetUser() const override { return _User; }
  // Refused the first time in FailLogin mode with its code (and its retry screen shown), and before a
  // successful start.
  void Login() override;

  LoginStandInMode Mode() const { return _Mode; }
  std::int32_t Orientation() const { return _Orientation; }
  int LoginCount() const { return _LoginCount; }

 private:
  LoginStandInMode _Mode;
  std::int32_t _FailCode;
  std::int32_t _Orientation = -1;
  bool _Initialised = false;
  bool _Refused = false;
  int _LoginCount = 0;
  std::optional<HykbUser> _User;
  std::shared_ptr<HykbUserListener> _UserListener;
  std::shared_ptr<HykbAntiAddictionListener> _AntiAddiction;
  std::shared_ptr<const void> _Life = std::make_shared<char>(0);
};
