// The fault-injecting file system: each file wraps a file of the default system and forwards every
// method, keeping, for each write not yet synced, the bytes it replaced.
#include "support/FaultVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace testing_support {

namespace {

// Sits between SQLite and its default file system. Opening wraps the real file in a `File`; writes
// and truncations first record the bytes they replace in the current `FaultVfs`, a successful sync
// discards that record, and `PowerOn` replays what is left backwards onto the disk. SQLite calls
// plain functions, so they all reach the fault state through this one pointer: a single `FaultVfs`
// may live at a time, and it must outlive the connections opened through it.
FaultVfs* Current = nullptr;

// SQLite allocates `szOsFile` bytes per file: this header, then the real system's own file object
// right behind it, which is where `Real` points. `Base` must stay first, because SQLite's pointer
// is cast straight to `File`.
struct File {
  sqlite3_file Base;
  std::string* Path;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Of(f)->Real()->pMethods; }

int Close(sqlite3_file* f) {
  int rc = RealMethods(f)->xClose(Of(f)->Real());
  // SQLite owns the memory of the `File` itself and runs no destructor on it, so the path is a
  // heap string freed by hand here.
  delete Of(f)->Path;
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return RealMethods(f)->xRead(Of(f)->Real(), buf, n, off); }

// What lies at [off, off + n) now, cut at the end of the file, and the file's size.
FaultVfs::Undo Before(sqlite3_file* f, long long off, long long n) {
  sqlite3_file* real = Of(f)->Real();
  sqlite3_int64 size = 0;
  real->pMethods->xFileSize(real, &size);
  FaultVfs::Undo undo{off, {}, size};
  // With a 100-byte file, 50 bytes written at 80 replace only 20; written at 120 they replace
  // none, and the size alone is enough to undo them.
  long long keep = std::max(0LL, std::min<long long>(n, size - off));
  undo.Old.resize(static_cast<size_t>(keep));
  if (keep > 0) real->pMethods->xRead(real, undo.Old.data(), static_cast<int>(keep), off);
  return undo;
}

int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  FaultVfs& vfs = *Current;
  // Tested before `TakeFault`, so writes made while the power is off are not counted.
  if (vfs.Dead()) return SQLITE_IOERR_WRITE;
  FaultVfs::Fault fault;
  bool failing = vfs.TakeFault(fault);
  if (failing && fault == FaultVfs::Fault::DiskFull) return SQLITE_FULL;
  if (failing && fault == FaultVfs::Fault::IoError) return SQLITE_IOERR_WRITE;
  int len = failing ? n / 2 : n;  // a short write: the first half lands, then the device gives up
  // The old bytes must be read before the real write overwrites them. Only `len` bytes are noted:
  // a short write of 4096 changes just the first 2048.
  vfs.NoteWrite(*Of(f)->Path, Before(f, off, len));
  int rc = RealMethods(f)->xWrite(Of(f)->Real(), buf, len, off);
  return failing ? SQLITE_IOERR_WRITE : rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Current->Dead()) return SQLITE_IOERR_TRUNCATE;
  sqlite3_int64 now = 0;
  RealMethods(f)->xFileSize(Of(f)->Real(), &now);
  // Only shrinking loses bytes: cutting 100 to 60 keeps the last 40 for the undo. Truncations are
  // neither counted as writes nor hit by a planned fault.
  if (size < now) Current->NoteWrite(*Of(f)->Path, Before(f, size, now - size));
  return RealMethods(f)->xTruncate(Of(f)->Real(), size);
}

int Sync(sqlite3_file* f, int flags) {
  if (Current->Dead()) return SQLITE_IOERR_FSYNC;
  int rc = RealMethods(f)->xSync(Of(f)->Real(), flags);
  // The undo record goes only once the real sync has succeeded; after a failed one the writes
  // still count as unsynced.
  if (rc == SQLITE_OK) Current->NoteSync(*Of(f)->Path);
  return rc;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Of(f)->Real(), size); }
int Lock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Of(f)->Real(), level); }
int Unlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Of(f)->Real(), level); }
int CheckReserved(sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Of(f)->Real(), out); }
int Control(sqlite3_file* f, int op, void* arg) { return RealMethods(f)->xFileControl(Of(f)->Real(), op, arg); }
int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Of(f)->Real()); }
int Characteristics(sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Of(f)->Real()); }
// Shared memory goes straight to the real system with no undo kept, which is why `PowerOn` deletes
// the `-shm` files instead of restoring them.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return RealMethods(f)->xShmMap(Of(f)->Real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealMethods(f)->xShmLock(Of(f)->Real(), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Of(f)->Real()); }
int ShmUnmap(sqlite3_file* f, int drop) { return RealMethods(f)->xShmUnmap(Of(f)->Real(), drop); }
// No memory-mapped reads: every read and write passes through the methods above.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK means no mapping is available, and SQLite falls back to `xRead`.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the table includes the shared-memory and fetch methods.
const sqlite3_io_methods Methods = {3,        Close,   Read,    Write,      Truncate,        Sync,
                                    FileSize, Lock,    Unlock,  CheckReserved, Control,      SectorSize,
                                    Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs* self, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  sqlite3_vfs* real = Current->Real();
  File* file = Of(f);
  // SQLite calls `xClose` after a failed open if `pMethods` is set, so it stays null until the
  // real file is open and `Path` exists.
  file->Base.pMethods = nullptr;
  int rc = real->xOpen(real, name, file->Real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  file->Path = new std::string(name ? name : "");
  if (flags & SQLITE_OPEN_MAIN_DB) Current->NoteDatabase(*file->Path);
  file->Base.pMethods = &Methods;
  return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (Current->Dead()) return SQLITE_IOERR_DELETE;
  return Current->Real()->xDelete(Current->Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return Current->Real()->xAccess(Current->Real(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return Current->Real()->xFullPathname(Current->Real(), name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Current->Real()->xDlOpen(Current->Real(), name); }
void DlError(sqlite3_vfs*, int n, char* out) { Current->Real()->xDlError(Current->Real(), n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return Current->Real()->xDlSym(Current->Real(), h, sym); }
void DlClose(sqlite3_vfs*, void* h) { Current->Real()->xDlClose(Current->Real(), h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return Current->Real()->xRandomness(Current->Real(), n, out); }
int Sleep(sqlite3_vfs*, int us) { return Current->Real()->xSleep(Current->Real(), us); }
int CurrentTime(sqlite3_vfs*, double* out) { return Current->Real()->xCurrentTime(Current->Real(), out); }
int LastError(sqlite3_vfs*, int n, char* out) { return Current->Real()->xGetLastError(Current->Real(), n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Current->Real()->xCurrentTimeInt64(Current->Real(), out); }

}  // namespace

FaultVfs::FaultVfs() {
  sqlite3_initialize();
  // Looked up before this system is registered as the default; afterwards the same call would
  // return this one and every method would forward to itself.
  _Real = sqlite3_vfs_find(nullptr);
  _Self = new sqlite3_vfs{};
  _Self->iVersion = 2;
  // Room for the header and the real file object behind it, as `File::Real` expects.
  _Self->szOsFile = static_cast<int>(sizeof(File)) + _Real->szOsFile;
  _Self->mxPathname = _Real->mxPathname;
  _Self->zName = "jx-fault";
  _Self->xOpen = Open;
  _Self->xDelete = Delete;
  _Self->xAccess = Access;
  _Self->xFullPathname = FullPathname;
  _Self->xDlOpen = DlOpen;
  _Self->xDlError = DlError;
  _Self->xDlSym = DlSym;
  _Self->xDlClose = DlClose;
  _Self->xRandomness = Randomness;
  _Self->xSleep = Sleep;
  _Self->xCurrentTime = CurrentTime;
  _Self->xGetLastError = LastError;
  _Self->xCurrentTimeInt64 = CurrentTimeInt64;
  Current = this;
  sqlite3_vfs_register(_Self, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(_Self);
  sqlite3_vfs_register(_Real, 1);
  Current = nullptr;
  delete _Self;
}

void FaultVfs::FailWrite(int n, Fault fault) {
  // Writes are numbered from 0: after 7 writes, `n` = 2 lets numbers 7 and 8 through and fails
  // number 9, once.
  _FailAt = _Writes + n;
  _FailAll = false;
  _Fault = fault;
}

void FaultVfs::FailEveryWrite(Fault fault) {
  _FailAll = true;
  _FailAt = -1;
  _Fault = fault;
}

void FaultVfs::Heal() {
  _FailAll = false;
  _FailAt = -1;
}

bool FaultVfs::TakeFault(Fault& fault) {
  // Takes this write's number and then counts it, whether or not it fails. `fault` is filled in
  // either way and matters only when the result is true.
  long long n = _Writes++;
  fault = _Fault;
  return _FailAll || n == _FailAt;
}

void FaultVfs::PowerCut() { _Dead = true; }

void FaultVfs::PowerOn() {
  for (auto& [path, undos] : _Unsynced) {
    if (!std::filesystem::exists(path)) continue;
    {
      std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
      // Newest first, so the oldest bytes win: if A became B and then C, the undos hold A and B,
      // and writing B then A ends at A. The inner block closes the stream, flushing it before the
      // file is resized.
      for (auto it = undos.rbegin(); it != undos.rend(); ++it) {
        file.seekp(it->Offset);
        file.write(it->Old.data(), static_cast<std::streamsize>(it->Old.size()));
      }
    }
    // The oldest change knows the size the file had at the last sync.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(undos.front().OldSize));
  }
  _Unsynced.clear();
  std::error_code ignored;
  // The main databases' index files are dropped, and SQLite rebuilds them from the write-ahead log
  // at the next open. The connections must be closed by now, since their files change underneath
  // them.
  for (const std::string& db : _Databases) std::filesystem::remove(db + "-shm", ignored);
  _Dead = false;
  Heal();
}

}  // namespace testing_support
