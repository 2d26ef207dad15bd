// The game's store handle and the pass-through reads and writes.
#include "framework/save/SaveHelper.h"

void SaveHelper::Open(const std::string& path) {
  _Store.reset();  // one connection per file at a time: close before opening again
  _Store = std::make_unique<engine::KeyValueStore>(path);
}

void SaveHelper::Close() { _Store.reset(); }

engine::KeyValueStore& SaveHelper::Store() {
  // Without a store a save would vanish while looking done; better to stop loudly.
  if (!_Store) throw engine::StoreError("no key/value store is open");
  return *_Store;
}

bool SaveHelper::SetInt(const std::string& key, int value) { return Store().SetInt(key, value); }

int SaveHelper::GetInt(const std::string& key, int dValue) { return Store().GetInt(key, dValue); }

bool SaveHelper::SetString(const std::string& key, const std::string& value) { return Store().SetString(key, value); }

std::string SaveHelper::GetString(const std::string& key, const std::string& dvalue) {
  return Store().GetString(key, dvalue);
}
