// The game's store handle and the pass-through reads and writes.
#include "framework/save/SaveHelper.h"

#include <filesystem>
#include <system_error>

#include "framework/Log.h"

namespace {

namespace fs = std::filesystem;

// SQLite removes the write-ahead log when it closes a file it could not read, and with the log the
// newest commits. A second name for the log, made before opening, keeps it for a file that turns out
// to be damaged; it costs a link only when a log was left behind (after a kill), and is dropped after a
// clean open.
class LogGuard {
 public:
  explicit LogGuard(const std::string& path) : _Log(path + "-wal"), _Guard(path + "-wal.kept") {
    std::error_code error;
    fs::remove(_Guard, error);
    if (!fs::exists(_Log, error)) return;
    fs::create_hard_link(_Log, _Guard, error);
    if (error) fs::copy_file(_Log, _Guard, error);
    _Held = !error;
  }
  ~LogGuard() {
    std::error_code error;
    if (_Held) fs::remove(_Guard, error);
  }
  // Gives the guarded log the name `to`; false when there was none.
  bool MoveTo(const std::string& to) {
    if (!_Held) return false;
    std::error_code error;
    fs::rename(_Guard, to, error);
    _Held = false;
    return !error;
  }

 private:
  std::string _Log, _Guard;
  bool _Held = false;
};

// Renames the database and its journal files to "<path>.damaged-N" (the first free N), keeping the
// journal names SQLite expects so the kept copy still opens with its newest commits. Gives the new
// path, or throws StoreError when the file cannot be moved (then nothing is opened over it).
std::string MoveAside(const std::string& path, const std::string& why, LogGuard& log) {
  std::error_code error;
  std::string kept;
  for (int n = 1;; ++n) {
    kept = path + ".damaged-" + std::to_string(n);
    if (!fs::exists(kept, error) && !fs::exists(kept + "-wal", error)) break;
  }
  fs::rename(path, kept, error);
  if (error) throw engine::StoreError(why + "; it could not be moved aside: " + error.message());
  if (!log.MoveTo(kept + "-wal") && fs::exists(path + "-wal", error)) fs::rename(path + "-wal", kept + "-wal", error);
  for (const char* journal : {"-shm", "-journal"}) {
    if (fs::exists(path + journal, error)) fs::rename(path + journal, kept + journal, error);
  }
  return kept;
}

}  // namespace

void SaveHelper::Open(const std::string& path) {
  _Store.reset();  // one connection per file at a time: close before opening again
  _DamagedFileKept.clear();
  {
    LogGuard log(path);
    try {
      _Store = std::make_unique<engine::KeyValueStore>(path);
      return;
    } catch (const engine::StoreDamagedError& e) {
      // Stopping here would stop every launch, and the player's only way out would be to clear the
      // app's data, copy and all. The file is kept whole for whoever can repair it.
      _DamagedFileKept = MoveAside(path, e.what(), log);
      Log::Error(std::string(e.what()) + "; the file is kept as " + _DamagedFileKept + " and a new store is started");
    }
  }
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
