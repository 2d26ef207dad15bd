// Wiring the platform services into the application: the command-line switches that make the
// stand-ins fail, installing them with the ids from the settings file, and the layout components.
#pragma once
#include <cstdint>
#include <string>

#include "platform/standin/StandInAdNetwork.h"
#include "platform/standin/StandInLogin.h"

namespace engine {
class AssetStore;
class ComponentRegistry;
}  // namespace engine

// What the command line asks of the two stand-ins.
struct PlatformSwitches {
  AdStandInMode Ads = AdStandInMode::Normal;
  LoginStandInMode Login = LoginStandInMode::Normal;
  std::int32_t LoginFailCode = 0;  // with LoginStandInMode::FailLogin
};

enum class SwitchResult { NotPlatform, Applied, Invalid };

// Reads one command-line argument: "--ads=fail-init", "--ads=fail-load", "--login=existing",
// "--login=fail-init" or "--login=fail:CODE" (CODE a decimal integer). Applied: written into
// `switches`; Invalid: an "--ads=" or "--login=" argument with another value (`error` says why);
// NotPlatform: any other argument, left to the caller.
SwitchResult ParsePlatformSwitch(const std::string& argument, PlatformSwitches& switches, std::string& error);

// The switches' part of the usage text.
extern const char* PlatformSwitchUsage;

// Reads "Settings/Platform.json" from `assets`, gives its ids to CSJManager and HykbManager, and puts
// the stand-in network and login service behind them in the modes `switches` ask for. Throws
// PlatformSettingsError when the settings file is missing or malformed (nothing is installed then).
void SetUpPlatformServices(engine::AssetStore& assets, const PlatformSwitches& switches);

// Registers the platform's layout components ("AdVideoPanel").
void RegisterPlatformComponents(engine::ComponentRegistry& registry);
