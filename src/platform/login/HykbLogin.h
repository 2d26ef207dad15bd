// The login platform as our login wrapper sees it: the user, the listener types the platform reports
// to, and `HykbLogin`, the static entry to whichever login service is installed. Any service that
// reports a successful login can stand behind it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct HykbContext {
  static constexpr std::int32_t SCREEN_LANDSCAPE = 0;
  static constexpr std::int32_t SCREEN_PORTRAIT = 1;
};

// A logged-in player of the platform.
struct HykbUser {
  std::string UserId;
  std::string Nick;
  std::string Token;

  // "HykbUser{userId=…, nick=…}"; the token is never written out.
  std::string toString() const;
};

// Outcome of the platform's start-up.
class HykbInitListener {
 public:
  virtual ~HykbInitListener() = default;
  virtual void onSucceed() = 0;
  virtual void onFailed(std::int32_t code, const std::string& message) = 0;
};

// Outcomes of the platform's login flow.
class HykbUserListener {
 public:
  virtual ~HykbUserListener() = default;
  // A login finished; `user` may be missing.
  virtual void onLoginSucceed(const std::optional<HykbUser>& user) = 0;
  virtual void onLoginFailed(std::int32_t code, const std::string& message) = 0;
  virtual void onSwitchUser(const std::optional<HykbUser>& user) = 0;
};

// The platform's age and play-time rules; the game installs none.
class HykbAntiAddictionListener {
 public:
  virtual ~HykbAntiAddictionListener() = default;
  virtual void onAntiAddiction(std::int32_t code, const std::string& message) = 0;
};

// One login service (the platform's SDK, or our stand-in).
class IHykbLoginService {
 public:
  virtual ~IHykbLoginService() = default;
  virtual void SetUserListener(std::shared_ptr<HykbUserListener> listener) = 0;
  virtual void SetAntiAddictionListener(std::shared_ptr<HykbAntiAddictionListener> listener) = 0;
  // Starts for `gameId` in `orientation`; the outcome reaches `listener` on the main thread.
  virtual void Init(const std::string& gameId, std::int32_t orientation, std::shared_ptr<HykbInitListener> listener) = 0;
  // The user the service already holds, if any.
  virtual std::optional<HykbUser> GetUser() const = 0;
  // Opens the login flow; the outcome reaches the user listener on the main thread.
  virtual void Login() = 0;
};

// The platform's static calls, forwarded to the installed service. Without one, Init reports a failure
// to its listener, GetUser gives none, and the rest do nothing (each logs an error).
class HykbLogin {
 public:
  // Installs the service (null removes it).
  static void Use(std::unique_ptr<IHykbLoginService> service);
  static IHykbLoginService* Service();

  static void SetUserListener(std::shared_ptr<HykbUserListener> listener);
  static void SetAntiAddictionListener(std::shared_ptr<HykbAntiAddictionListener> listener);
  static void Init(const std::string& gameId, std::int32_t orientation, std::shared_ptr<HykbInitListener> listener);
  static std::optional<HykbUser> GetUser();
  static void Login();

 private:
  inline static std::unique_ptr<IHykbLoginService> _Service;
};
