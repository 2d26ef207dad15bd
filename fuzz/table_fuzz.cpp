// Fuzzes the table loader: one table file's text replaced by the input (its first byte picks which), the
// other seven as shipped. A bad file must end in a configuration error, never in a crash or a stray
// exception that the start-up would not report.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/config/ConfigError.h"
#include "game/config/Tables.h"

namespace {

const char* Files[] = {"tbglobal", "tbitem", "tblevel", "tbsword", "tbmonster", "tbevent", "tbgoods", "tbachievement"};

const std::map<std::string, nlohmann::json>& Shipped() {
  static const std::map<std::string, nlohmann::json> shipped = [] {
    std::map<std::string, nlohmann::json> out;
    for (const char* f : Files) {
      std::ifstream in(std::string(JX_SOURCE_DIR "/assets/Config/") + f + ".json");
      std::stringstream text;
      text << in.rdbuf();
      out[f] = nlohmann::json::parse(text.str());
    }
    return out;
  }();
  return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string replaced = Files[data[0] % std::size(Files)];
  nlohmann::json parsed = nlohmann::json::parse(reinterpret_cast<const char*>(data) + 1,
                                                reinterpret_cast<const char*>(data) + size, nullptr, false);
  if (parsed.is_discarded()) return 0;  // not JSON: refused before any table reads it
  try {
    cfg::Tables tables([&](const std::string& file) { return file == replaced ? parsed : Shipped().at(file); });
  } catch (const cfg::ConfigError&) {
  } catch (const cfg::LookupError&) {
  }
  return 0;
}
