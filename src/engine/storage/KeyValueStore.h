// The persistent key/value store: integer and string values by key in one SQLite database (WAL), each
// write its own committed transaction, so a crash or a kill never leaves a half-written record.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store could not be opened or prepared; start-up stops on it.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is there but is not a sound store: not a database, a damaged page, or tables of another
// program. Unlike other open failures, the caller can keep the file aside and start a new one.
class StoreDamagedError : public StoreError {
 public:
  using StoreError::StoreError;
};

class KeyValueStore {
 public:
  // How a key's value is stored; a store written by someone else can hold any of them.
  enum class ValueType { Absent, Integer, Real, Text, Blob, Null };

  // Opens (creating if needed) the database file at `path` and checks it; throws StoreError naming the
  // path and the reason when it cannot be opened, is read-only or cannot switch to WAL, and
  // StoreDamagedError when the file is not a database, fails the integrity check or holds other tables.
  explicit KeyValueStore(std::string path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // "<the user's data folder for org/app><fileName>" (SDL_GetPrefPath, which creates the folder);
  // throws StoreError when the platform gives no such folder.
  static std::string UserDataPath(const std::string& org, const std::string& app, const std::string& fileName);

  // Stores an integer under `key`, replacing any value; false (and a log line) when the write failed.
  bool SetInt(const std::string& key, int value);
  // Reads throw StoreError when the database cannot be read (never a silent default for a lost record).
  // The integer under `key`; `def` when the key is absent or holds a string.
  int GetInt(const std::string& key, int def = 0) const;
  // Stores a string under `key`, replacing any value; false (and a log line) when the write failed.
  bool SetString(const std::string& key, const std::string& value);
  // The string under `key`; `def` when the key is absent or holds an integer.
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;
  ValueType TypeOf(const std::string& key) const;
  // Copies the value under `from` to `to` as it is stored (any type, byte for byte), replacing any
  // value under `to`; false (and a log line) when the write failed or `from` is absent.
  bool CopyValue(const std::string& from, const std::string& to);
  // Every key that begins with `prefix`, in byte order.
  std::vector<std::string> KeysWithPrefix(const std::string& prefix) const;
  // Removes the key; false (and a log line) when the write failed.
  bool DeleteKey(const std::string& key);
  // Removes every key; false (and a log line) when the write failed.
  bool DeleteAll();

  const std::string& Path() const { return _Path; }

 private:
  sqlite3_stmt* Prepare(const char* sql);
  bool RunWrite(sqlite3_stmt* statement, const std::string& what);
  bool StepRead(const std::string& key) const;
  // Throws StoreDamagedError when `damaged` or when SQLite's last error says the file is not a sound
  // database, StoreError otherwise.
  [[noreturn]] void Throw(const std::string& what, bool damaged = false);
  void CheckIntegrity();
  void Close();

  std::string _Path;
  sqlite3* _Db = nullptr;
  sqlite3_stmt* _Set = nullptr;
  sqlite3_stmt* _Get = nullptr;
  sqlite3_stmt* _Delete = nullptr;
  sqlite3_stmt* _DeleteAll = nullptr;
  sqlite3_stmt* _Copy = nullptr;
  sqlite3_stmt* _Keys = nullptr;
};

}  // namespace engine
