// Messages of the configuration errors.
#include "game/config/ConfigError.h"

namespace cfg {
namespace {

// Adds just the parts that are present: "tbsword", 3, "cost", "missing" give `tbsword.json record
// [3] key "cost": missing`. Position 0 is a real record, so only a negative index is left out.
std::string Describe(const std::string& file, int index, const std::string& key, const std::string& reason) {
  std::string text = file.empty() ? std::string("config") : file + ".json";
  if (index >= 0) text += " record [" + std::to_string(index) + "]";
  if (!key.empty()) text += " key \"" + key + "\"";
  return text + ": " + reason;
}

}  // namespace

// The base class is initialised first, so Describe reads the strings before the members move them
// away.
ConfigError::ConfigError(std::string file, int index, std::string key, std::string reason)
    : std::runtime_error(Describe(file, index, key, reason)),
      _File(std::move(file)),
      _Index(index),
      _Key(std::move(key)),
      _Reason(std::move(reason)) {}

// Builds a new error because the message text is fixed at construction; an empty inner key gives
// just the outer key, without a dot.
SerializationError SerializationError::UnderKey(const std::string& outerKey) const {
  std::string key = Key().empty() ? outerKey : outerKey + "." + Key();
  return SerializationError(File(), Index(), std::move(key), Reason());
}

// Key and reason are kept; file and position are replaced.
SerializationError SerializationError::InRecord(const std::string& file, int index) const {
  return SerializationError(file, index, Key(), Reason());
}

LookupError::LookupError(const std::string& file, int32_t id)
    : std::out_of_range(file + ": no record with id " + std::to_string(id)), _Id(id) {}

}  // namespace cfg
