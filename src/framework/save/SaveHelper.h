// The one gateway to the persistent key/value store: the game opens its store file once at start,
// and every setting and record read or write passes straight through here.
#pragma once
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

class SaveHelper {
 public:
  // Opens the store file at `path` as the game's store, closing any earlier one. A damaged file is
  // moved aside whole with its journal (never deleted; see DamagedFileKept) and a new store is started
  // in its place. Throws engine::StoreError when no store can be opened there at all (start-up stops
  // rather than play unsaved).
  static void Open(const std::string& path);
  // Where the last Open kept a damaged store file; empty when the file opened cleanly.
  static const std::string& DamagedFileKept() { return _DamagedFileKept; }
  // Closes the store; calls after this throw until the next Open.
  static void Close();
  static bool IsOpen() { return _Store != nullptr; }
  // The open store; throws engine::StoreError when none is open.
  static engine::KeyValueStore& Store();

  // Stores an integer; false when the write failed (the store logs why).
  static bool SetInt(const std::string& key, int value);
  // The integer under `key`, or `dValue` when the key is absent or holds a string.
  static int GetInt(const std::string& key, int dValue);
  // Stores a string; false when the write failed (the store logs why).
  static bool SetString(const std::string& key, const std::string& value);
  // The string under `key`, or `dvalue` when the key is absent or holds an integer.
  static std::string GetString(const std::string& key, const std::string& dvalue);
  // Reads throw engine::StoreError when the store cannot be read: a lost record is never a default.

 private:
  inline static std::unique_ptr<engine::KeyValueStore> _Store;
  inline static std::string _DamagedFileKept;
};
