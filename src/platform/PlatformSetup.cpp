// The platform switches, the stand-ins' installation and the platform's components.
#include "platform/PlatformSetup.h"

#include <charconv>
#include <memory>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "platform/PlatformSettings.h"
#include "platform/ads/CSJManager.h"
#include "platform/login/HykbManager.h"
#include "platform/login/LoginFailPanel.h"
#include "platform/standin/AdVideoPanel.h"

const char* PlatformSwitchUsage =
    "       [--ads=fail-init | --ads=fail-load]\n"
    "       [--login=existing | --login=fail-init | --login=fail:CODE]\n";

// A rejected argument leaves the switches as they were, and a later valid one overwrites an
// earlier one of its kind. The prefixes include the equals sign, so a bare "--ads" is NotPlatform
// while "--ads=" is Invalid.
SwitchResult ParsePlatformSwitch(const std::string& argument, PlatformSwitches& switches, std::string& error) {
  constexpr std::string_view ads = "--ads=", login = "--login=", fail = "fail:";
  std::string_view arg = argument;
  if (arg.starts_with(ads)) {
    std::string_view value = arg.substr(ads.size());
    if (value == "fail-init") switches.Ads = AdStandInMode::FailInit;
    else if (value == "fail-load") switches.Ads = AdStandInMode::FailLoad;
    else {
      error = "unknown value for --ads: \"" + std::string(value) + "\" (fail-init or fail-load)";
      return SwitchResult::Invalid;
    }
    return SwitchResult::Applied;
  }
  if (arg.starts_with(login)) {
    std::string_view value = arg.substr(login.size());
    if (value == "existing") {
      switches.Login = LoginStandInMode::Existing;
    } else if (value == "fail-init") {
      switches.Login = LoginStandInMode::FailInit;
    } else if (value.starts_with(fail)) {
      std::string_view digits = value.substr(fail.size());
      std::int32_t code = 0;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
      // from_chars stops at the first character that does not fit, so the end check rejects "12x";
      // ec catches overflow of 32 bits. "-3" is accepted, "+3" is not.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        error = "--login=fail: needs a decimal code, not \"" + std::string(digits) + "\"";
        return SwitchResult::Invalid;
      }
      switches.Login = LoginStandInMode::FailLogin;
      switches.LoginFailCode = code;
    } else {
      error = "unknown value for --login: \"" + std::string(value) + "\" (existing, fail-init or fail:CODE)";
      return SwitchResult::Invalid;
    }
    return SwitchResult::Applied;
  }
  return SwitchResult::NotPlatform;
}

void SetUpPlatformServices(engine::AssetStore& assets, const PlatformSwitches& switches) {
  // Loading comes first because it can throw, before any shared state changes.
  PlatformSettings settings = PlatformSettings::Load(assets);

  CSJManager& ads = CSJManager::Instance();
  ads.AppID = settings.AppID;
  ads.VideoId = settings.VideoId;
  ads.CONFIG_JSON_STR = settings.MediationConfig;
  auto network = std::make_unique<StandInAdNetwork>(switches.Ads);
  // Must be set before the move below, which leaves this pointer null. It is the same id the
  // manager gets as VideoId.
  network->ExpectedSlot = settings.VideoId;
  ads.SetNetwork(std::move(network));

  HykbManager::GameId = settings.GameId;
  HykbLogin::Use(std::make_unique<StandInLogin>(switches.Login, switches.LoginFailCode));
}

// The names are plain text, so renaming a class does not change its registered name.
void RegisterPlatformComponents(engine::ComponentRegistry& registry) {
  registry.Register<AdVideoPanel>("AdVideoPanel");
  registry.Register<LoginFailPanel>("LoginFailPanel");
}
