// A SQLite file system for tests, layered over the default one, that fails writes on demand (disk full,
// an I/O error, a write cut short) and can cut the power: every file goes back to what its last sync
// left on disk, as storage does when the device dies with writes still in its cache.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace testing_support {

class FaultVfs {
 public:
  enum class Fault { DiskFull, IoError, ShortWrite };

  // Becomes SQLite's default file system until destroyed: open stores after making it.
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;

  // The `n`-th write from now (0: the next one) fails with `fault`; the writes around it go through.
  void FailWrite(int n, Fault fault);
  // Every write from now fails with `fault`, until Heal.
  void FailEveryWrite(Fault fault);
  // Writes go through again.
  void Heal();
  // Writes made so far (failed ones included), and syncs that reached the disk.
  long long Writes() const { return _Writes; }
  long long Syncs() const { return _Syncs; }

  // The device dies: from now on nothing reaches the disk (writes, syncs and deletes fail), so closing
  // the stores leaves their files as they are. Then PowerOn.
  void PowerCut();
  // Puts every file back as its last sync left it, drops the shared-memory index (it lives in RAM) and
  // lets writes through again.
  void PowerOn();

  // ---- For the file methods.
  struct Undo {
    long long Offset;
    std::string Old;      // the bytes that were there (up to the old end of the file)
    long long OldSize;
  };
  bool Dead() const { return _Dead; }
  // The fault the write being made now must suffer, if any; counts the write.
  bool TakeFault(Fault& fault);
  void NoteSync(const std::string& path) {
    ++_Syncs;
    _Unsynced.erase(path);
  }
  void NoteWrite(const std::string& path, Undo undo) { _Unsynced[path].push_back(std::move(undo)); }
  void NoteDatabase(const std::string& path) { _Databases.insert(path); }
  sqlite3_vfs* Real() const { return _Real; }

 private:
  sqlite3_vfs* _Real = nullptr;
  sqlite3_vfs* _Self = nullptr;
  long long _Writes = 0, _Syncs = 0;
  long long _FailAt = -1;  // the write number to fail, or -1
  bool _FailAll = false;
  Fault _Fault = Fault::IoError;
  bool _Dead = false;
  std::map<std::string, std::vector<Undo>> _Unsynced;
  std::set<std::string> _Databases;
};

}  // namespace testing_support
