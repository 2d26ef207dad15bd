// Errors of the configuration tables. A load error names the table file, the record's position in
// the file's array (0-based) and the key, so a broken table can be fixed without a debugger.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cfg {

// Any failure to load a table file: missing asset, text that is not JSON, or a bad record.
class ConfigError : public std::runtime_error {
 public:
  // index < 0: the error concerns the whole file; an empty key: the whole record.
  ConfigError(std::string file, int index, std::string key, std::string reason);

  const std::string& File() const { return _File; }
  int Index() const { return _Index; }
  const std::string& Key() const { return _Key; }
  const std::string& Reason() const { return _Reason; }

 private:
  std::string _File;
  int _Index;
  std::string _Key;
  std::string _Reason;
};

// A record or one of its keys does not have the required form (missing key, wrong JSON type,
// element of the wrong kind, number outside 32 bits, top level not an array).
class SerializationError : public ConfigError {
 public:
  using ConfigError::ConfigError;
  // The same error seen from the enclosing key: "dropItem[1]" + "probility" -> "dropItem[1].probility".
  SerializationError UnderKey(const std::string& outerKey) const;
  // The same error placed in a file at a record position.
  SerializationError InRecord(const std::string& file, int index) const;
};

// Two records of one file share an id.
class DuplicateKeyError : public ConfigError {
 public:
  using ConfigError::ConfigError;
};

// Get or the indexer asked a table for an id it does not have.
class LookupError : public std::out_of_range {
 public:
  LookupError(const std::string& file, int32_t id);
  int32_t Id() const { return _Id; }

 private:
  int32_t _Id;
};

}  // namespace cfg
