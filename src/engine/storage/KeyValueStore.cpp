// SQLite behind the key/value store: one table of (key, value) where the value keeps the type it was
// written with, WAL journal, statements prepared once and reset after every use.
#include "engine/storage/KeyValueStore.h"

#include <SDL.h>
#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

// Resets a kept statement however the call leaves, so no read transaction stays open (it would hold back
// WAL checkpoints) and no binding outlives the strings it points at.
struct Reset {
  sqlite3_stmt* Statement;
  ~Reset() {
    sqlite3_reset(Statement);
    sqlite3_clear_bindings(Statement);
  }
};

void BindKey(sqlite3_stmt* s, const std::string& key) {
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : _Path(std::move(path)) {
  int rc = sqlite3_open_v2(_Path.c_str(), &_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) Throw("cannot open");
  // SQLite falls back to read-only when it may not write the file; a store that cannot save must not start.
  if (sqlite3_db_readonly(_Db, "main") == 1) Throw("the file is read-only");

  // WAL: a commit appends to the log and never rewrites pages in place, so a kill at any moment leaves the
  // last committed value. synchronous=NORMAL with WAL makes each commit complete in the OS before the call
  // returns (a killed process loses nothing), and syncs to disk at checkpoints; a power cut can only drop
  // the newest commits, never tear one. FULL would add a flush per write for that case alone, which on
  // phone storage costs milliseconds per save.
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(_Db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) Throw("cannot read");
  bool wal = sqlite3_step(mode) == SQLITE_ROW &&
             sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
  sqlite3_finalize(mode);
  if (!wal) Throw("cannot switch to WAL journaling");

  const char* setup =
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
  CheckIntegrity();
  if (sqlite3_exec(_Db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) Throw("cannot prepare");
  // A second copy of the game on the same file waits briefly instead of failing a save outright.
  sqlite3_busy_timeout(_Db, 250);

  // The value column has no declared type, so an integer stays an integer and a string a string.
  _Set = Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  _Get = Prepare("SELECT value FROM kv WHERE key = ?1");
  _Delete = Prepare("DELETE FROM kv WHERE key = ?1");
  _DeleteAll = Prepare("DELETE FROM kv");
  _Copy = Prepare("INSERT INTO kv (key, value) SELECT ?2, value FROM kv WHERE key = ?1 "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  // substr rather than LIKE: a prefix may hold '%' or '_', and keys compare as bytes.
  _Keys = Prepare("SELECT key FROM kv WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key");
}

// A damaged page or a foreign file would otherwise surface later, as a failed read of the record or a
// failed save in the middle of a life; found here, the caller can keep the file and start afresh. The
// check reads every page of what is a small file (well under a millisecond for the game's store).
void KeyValueStore::CheckIntegrity() {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(_Db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) Throw("cannot check");
  int rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) Throw("cannot check");
  if (verdict != "ok") Throw("the integrity check failed: " + verdict.substr(0, 200), true);

  // Only our one table, with our two columns, may be in the file.
  sqlite3_stmt* tables = nullptr;
  const char* sql =
      "SELECT name, (SELECT group_concat(c.name, ',') FROM pragma_table_info(s.name) AS c) "
      "FROM sqlite_schema AS s WHERE type = 'table'";
  if (sqlite3_prepare_v2(_Db, sql, -1, &tables, nullptr) != SQLITE_OK) Throw("cannot read the schema");
  std::string foreign;
  while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
    std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
    const unsigned char* columns = sqlite3_column_text(tables, 1);
    bool ours = name == "kv" && columns && std::string(reinterpret_cast<const char*>(columns)) == "key,value";
    if (!ours && foreign.empty()) foreign = name;
  }
  sqlite3_finalize(tables);
  if (rc != SQLITE_DONE) Throw("cannot read the schema");
  if (!foreign.empty()) Throw("the file holds another program's table \"" + foreign + "\"", true);
}

KeyValueStore::~KeyValueStore() { Close(); }

void KeyValueStore::Close() {
  for (sqlite3_stmt* s : {_Set, _Get, _Delete, _DeleteAll, _Copy, _Keys}) sqlite3_finalize(s);
  _Set = _Get = _Delete = _DeleteAll = _Copy = _Keys = nullptr;
  if (_Db) sqlite3_close(_Db);
  _Db = nullptr;
}

void KeyValueStore::Throw(const std::string& what, bool damaged) {
  std::string reason = _Db ? sqlite3_errmsg(_Db) : "out of memory";
  if (_Db) {
    int code = sqlite3_errcode(_Db) & 0xff;
    damaged = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
  }
  Close();
  std::string message = "key/value store " + _Path + ": " + what + " (" + reason + ")";
  if (damaged) throw StoreDamagedError(message);
  throw StoreError(message);
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(_Db, sql, -1, &s, nullptr) != SQLITE_OK) Throw("cannot prepare a statement");
  return s;
}

std::string KeyValueStore::UserDataPath(const std::string& org, const std::string& app, const std::string& fileName) {
  char* folder = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!folder) throw StoreError("no user data folder for " + org + "/" + app + " (" + SDL_GetError() + ")");
  std::string path = std::string(folder) + fileName;
  SDL_free(folder);
  return path;
}

bool KeyValueStore::RunWrite(sqlite3_stmt* s, const std::string& what) {
  Reset reset{s};
  // Outside an explicit transaction each statement commits on its own before step returns.
  if (sqlite3_step(s) == SQLITE_DONE) {
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory until the page copies it to IndexedDB: copy after every
    // commit, so a tab closed right after a save keeps it (the page queues overlapping copies).
    EM_ASM({ if (Module.persistFiles) Module.persistFiles(); });
#endif
    return true;
  }
  log::Error("key/value store " + _Path + ": " + what + " failed (" + sqlite3_errmsg(_Db) + ")");
  return false;
}

bool KeyValueStore::StepRead(const std::string& key) const {
  BindKey(_Get, key);
  int rc = sqlite3_step(_Get);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Answering "absent" here would let the caller start a fresh record and save it over the real one.
  throw StoreError("key/value store " + _Path + ": cannot read \"" + key + "\" (" + sqlite3_errmsg(_Db) + ")");
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
  BindKey(_Set, key);
  sqlite3_bind_int64(_Set, 2, value);
  return RunWrite(_Set, "writing \"" + key + "\"");
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
  BindKey(_Set, key);
  sqlite3_bind_text(_Set, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return RunWrite(_Set, "writing \"" + key + "\"");
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
  Reset reset{_Get};
  if (!StepRead(key) || sqlite3_column_type(_Get, 0) != SQLITE_INTEGER) return def;
  return static_cast<int>(sqlite3_column_int64(_Get, 0));
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
  Reset reset{_Get};
  if (!StepRead(key) || sqlite3_column_type(_Get, 0) != SQLITE_TEXT) return def;
  const unsigned char* text = sqlite3_column_text(_Get, 0);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(_Get, 0)));
}

bool KeyValueStore::HasKey(const std::string& key) const {
  Reset reset{_Get};
  return StepRead(key);
}

KeyValueStore::ValueType KeyValueStore::TypeOf(const std::string& key) const {
  Reset reset{_Get};
  if (!StepRead(key)) return ValueType::Absent;
  switch (sqlite3_column_type(_Get, 0)) {
    case SQLITE_INTEGER: return ValueType::Integer;
    case SQLITE_FLOAT: return ValueType::Real;
    case SQLITE_TEXT: return ValueType::Text;
    case SQLITE_BLOB: return ValueType::Blob;
    default: return ValueType::Null;
  }
}

bool KeyValueStore::CopyValue(const std::string& from, const std::string& to) {
  if (!HasKey(from)) {
    log::Error("key/value store " + _Path + ": nothing to copy under \"" + from + "\"");
    return false;
  }
  BindKey(_Copy, from);
  sqlite3_bind_text(_Copy, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
  return RunWrite(_Copy, "copying \"" + from + "\" to \"" + to + "\"");
}

std::vector<std::string> KeyValueStore::KeysWithPrefix(const std::string& prefix) const {
  Reset reset{_Keys};
  sqlite3_bind_text(_Keys, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
  std::vector<std::string> keys;
  int rc;
  while ((rc = sqlite3_step(_Keys)) == SQLITE_ROW) {
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(_Keys, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(_Keys, 0)));
  }
  if (rc != SQLITE_DONE) {
    throw StoreError("key/value store " + _Path + ": cannot list keys (" + sqlite3_errmsg(_Db) + ")");
  }
  return keys;
}

bool KeyValueStore::DeleteKey(const std::string& key) {
  BindKey(_Delete, key);
  return RunWrite(_Delete, "deleting \"" + key + "\"");
}

bool KeyValueStore::DeleteAll() { return RunWrite(_DeleteAll, "deleting every key"); }

}  // namespace engine
