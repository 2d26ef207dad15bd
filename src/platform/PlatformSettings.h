// The per-game ids of the ad network and the login platform, read from "Settings/Platform.json" in
// the assets so a deployment changes them without touching code.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {
class AssetStore;
}

// A settings file that is missing or does not hold what it must; the message names the file and key.
class PlatformSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlatformSettings {
  static constexpr const char* Path = "Settings/Platform";

  std::string AppID;             // ad network application id, 7 decimal digits
  std::string VideoId;           // rewarded-video slot id, 9 decimal digits
  std::string MediationConfig;   // the mediation layer's enciphered configuration, as JSON text
  std::string GameId;            // login platform game id, 5 decimal digits

  // Reads the settings from JSON text; `file` names the source in errors. Throws PlatformSettingsError
  // for malformed JSON, a missing key, or an id that is not a decimal number of its length.
  static PlatformSettings Parse(const std::string& text, const std::string& file);
  // Reads Path + ".json" from the store; throws PlatformSettingsError when it is missing or malformed.
  static PlatformSettings Load(engine::AssetStore& assets);
};
