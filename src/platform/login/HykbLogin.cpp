// The login platform's static calls over the installed service.
#include "platform/login/HykbLogin.h"

#include <utility>

#include "framework/Log.h"

namespace {
// What Init reports when there is nothing to start.
constexpr std::int32_t NoServiceCode = -1;
}  // namespace

std::string HykbUser::toString() const { return "HykbUser{userId=" + UserId + ", nick=" + Nick + "}"; }

// The previous service is destroyed here and its listeners are not carried over, so install a
// service before setting listeners or calling Init.
void HykbLogin::Use(std::unique_ptr<IHykbLoginService> service) { _Service = std::move(service); }

IHykbLoginService* HykbLogin::Service() { return _Service.get(); }

void HykbLogin::SetUserListener(std::shared_ptr<HykbUserListener> listener) {
  if (!_Service) {
    Log::Error("Hykb登录服务未安装");
    return;
  }
  _Service->SetUserListener(std::move(listener));
}

void HykbLogin::SetAntiAddictionListener(std::shared_ptr<HykbAntiAddictionListener> listener) {
  if (!_Service) {
    Log::Error("Hykb登录服务未安装");
    return;
  }
  _Service->SetAntiAddictionListener(std::move(listener));
}

void HykbLogin::Init(const std::string& gameId, std::int32_t orientation, std::shared_ptr<HykbInitListener> listener) {
  if (!_Service) {
    Log::Error("Hykb登录服务未安装");
    // This failure arrives before Init returns, so the caller must be ready for its listener to
    // run inside the call.
    if (listener) listener->onFailed(NoServiceCode, "Hykb登录服务未安装");
    return;
  }
  _Service->Init(gameId, orientation, std::move(listener));
}

std::optional<HykbUser> HykbLogin::GetUser() {
  // The same answer as from a service that holds no user, and nothing is logged here; a caller
  // that goes on to Login gets the error line there.
  if (!_Service) return std::nullopt;
  return _Service->GetUser();
}

void HykbLogin::Login() {
  if (!_Service) {
    Log::Error("Hykb登录服务未安装");
    return;
  }
  _Service->Login();
}
