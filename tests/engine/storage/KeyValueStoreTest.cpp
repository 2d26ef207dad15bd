// The key/value store: values survive a reopen and a kill, types are kept apart, writes are committed
// when they return, and a store that cannot be opened refuses to start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs KeyValueStore against real SQLite files in a fresh temporary folder for each test. Most
// tests write through the store and read back through it, after a reopen where durability matters.
// ReadRaw and Exec go round the store with their own SQLite connections, to see what is really
// committed or to plant content the store did not write. The damage tests build a bad file first
// and then expect the constructor to throw. TearDown deletes the folder after the test body has
// ended and its local stores are closed.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    // The random number keeps runs that happen at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("jx-kv-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    path = (dir / "store.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A record-sized value with the characters a saved record holds.
  static std::string Record(char salt) {
    // A non-ASCII key, quotes and, at the end, an escaped quote show that text comes back byte for
    // byte. At over 20000 bytes the value is also larger than a 4096-byte page.
    std::string s = "{\"剑\":\"";
    while (s.size() < 20000) s += salt;
    return s + "\",\"q\":\"\\\"\"}";
  }

  // Reads a key through a connection of its own, as another process would.
  std::string ReadRaw(const std::string& key, std::string* journalMode = nullptr) {
    sqlite3* db = nullptr;
    // Read-only, so this check can neither create a missing file nor change the store. EXPECT is
    // used because ASSERT cannot return from a function that has a result.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Tells a missing row from a stored empty string.
    std::string out = "<absent>";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite owns this text and frees it on finalize, so it is copied into out first.
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    if (journalMode) {
      sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
      if (sqlite3_step(s) == SQLITE_ROW) *journalMode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
    }
    // Both statements must be finalized by now: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_close(db);
    return out;
  }

  fs::path dir;
  std::string path;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopen) {
  {
    // The inner block closes this store, so the reads below come from the file through a new one.
    KeyValueStore store(path);
    EXPECT_TRUE(store.SetString("PlayerDataSaveKey", Record('a')));
    EXPECT_TRUE(store.SetInt("Save_BSoundMute", 1));
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_TRUE(store.SetInt("Negative", -2147483647 - 1));
    EXPECT_TRUE(store.SetString("Gone", "x"));
    EXPECT_TRUE(store.DeleteKey("Gone"));
    EXPECT_TRUE(store.SetString("PlayerDataSaveKey", Record('b')));  // the later write wins
  }
  KeyValueStore store(path);
  EXPECT_EQ(store.GetString("PlayerDataSaveKey"), Record('b'));
  EXPECT_EQ(store.GetInt("Save_BSoundMute", 0), 1);
  EXPECT_EQ(store.GetInt("Negative", 0), -2147483647 - 1);
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetString("Gone", "default"), "default");
}

TEST_F(KeyValueStoreTest, ATypeMismatchOrAnAbsentKeyGivesTheDefault) {
  KeyValueStore store(path);
  store.SetString("text", "12");
  store.SetInt("number", 5);
  store.SetString("empty", "");
  store.SetInt("zero", 0);
  struct Case {
    const char* Key;
    int Int;
    std::string String;
  } cases[] = {
      {"text", -1, "12"},      // a string of digits is still a string
      {"number", 5, "dflt"},   // an integer is not a string
      {"empty", -1, ""},       // an empty string is a value, not an absence
      {"zero", 0, "dflt"},
      {"absent", -1, "dflt"},
  };
  // Neither -1 nor "dflt" is stored under any key, so seeing one means the default was given. The
  // "zero" row must give 0 and not -1, since a stored 0 counts as present.
  for (const Case& c : cases) {
    EXPECT_EQ(store.GetInt(c.Key, -1), c.Int) << c.Key;
    EXPECT_EQ(store.GetString(c.Key, "dflt"), c.String) << c.Key;
  }
  // One value per key: writing the other type replaces it.
  store.SetInt("text", 7);
  // The old "12" must be gone: if the two types were held side by side, GetString would still find
  // it.
  EXPECT_EQ(store.GetInt("text", -1), 7);
  EXPECT_EQ(store.GetString("text", "dflt"), "dflt");
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheStore) {
  KeyValueStore store(path);
  store.SetInt("a", 1);
  store.SetString("b", "2");
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_TRUE(store.DeleteKey("never-there")) << "deleting an absent key is not a failure";
}

TEST_F(KeyValueStoreTest, EveryWriteIsCommittedWhenItReturnsInWalMode) {
  // The store stays open during both reads, so what ReadRaw sees was committed by the write itself
  // and not by closing.
  KeyValueStore store(path);
  store.SetString("PlayerDataSaveKey", "first");
  std::string mode;
  EXPECT_EQ(ReadRaw("PlayerDataSaveKey", &mode), "first") << "another connection sees the write at once";
  EXPECT_EQ(mode, "wal");
  store.SetString("PlayerDataSaveKey", "second");
  EXPECT_EQ(ReadRaw("PlayerDataSaveKey"), "second");
}

TEST_F(KeyValueStoreTest, AKilledProcessLeavesItsLastWrite) {
  {
    // Closed before the fork, because an open SQLite connection must not be carried into a child
    // process. The old value also makes a lost write visible: the last check would then find 'a'
    // and not 'z'.
    KeyValueStore store(path);
    store.SetString("PlayerDataSaveKey", Record('a'));
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no close, no checkpoint: the process dies right after the write returns.
    KeyValueStore store(path);
    store.SetString("PlayerDataSaveKey", Record('z'));
    store.SetInt("Save_BMusicMute", 1);
    // SIGKILL cannot be caught, so no cleanup code runs in the child.
    kill(getpid(), SIGKILL);
    // Reached only if the kill fails. The child then leaves without running the rest of the test,
    // and the parent's WIFSIGNALED check fails.
    _exit(0);
  }
  int status = 0;
  // The child must be gone before the file is opened again; its locks end with it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  KeyValueStore store(path);
  EXPECT_EQ(store.GetString("PlayerDataSaveKey"), Record('z'));
  EXPECT_EQ(store.GetInt("Save_BMusicMute", 0), 1);
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedThrowsNamingThePath) {
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // store opens it.
  std::ofstream(dir / "garbage.db") << std::string(4096, 'x');
  fs::create_directories(dir / "folder.db");
  const std::string cases[] = {
      (dir / "no-such-folder" / "store.db").string(),
      (dir / "folder.db").string(),
      (dir / "garbage.db").string(),
  };
  for (const std::string& bad : cases) {
    try {
      KeyValueStore store(bad);
      // Reached only when the constructor did not throw; the loop still goes on to the other
      // paths.
      ADD_FAILURE() << "opened " << bad;
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
      // Only a file that is there but unsound counts as damaged: the caller may move that one aside.
      EXPECT_EQ(dynamic_cast<const StoreDamagedError*>(&e) != nullptr, bad == cases[2]) << e.what();
    }
  }
}

// A store with enough keys to fill several pages, closed (so its log is folded into the file).
void WriteFullStore(const std::string& path) {
  KeyValueStore store(path);
  // 40 values of 500 bytes make 20000 bytes, at least five pages of 4096. Cutting the file at 6000
  // or writing at 4196 therefore hits pages in use.
  for (int i = 0; i < 40; ++i) store.SetString("key" + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
}

// Opens the file for writing and creates it if absent, which the cases with foreign tables rely
// on. A failed ASSERT leaves only this helper, not the calling test.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, ADamagedOrForeignFileIsReportedAsDamaged) {
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Damage;
  } cases[] = {
      {"truncated", [](const std::string& p) { WriteFullStore(p); fs::resize_file(p, 6000); }},
      {"random bytes",
       [](const std::string& p) {
         // The fixed seed gives the same bytes in every run.
         std::mt19937 random(7);
         std::ofstream out(p, std::ios::binary);
         for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(random()));
       }},
      {"an overwritten page",
       [](const std::string& p) {
         WriteFullStore(p);
         std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
         // Skips the first page, which holds the file header, and 100 bytes of the second. The
         // file still looks like a database, so the damage shows only when its pages are checked.
         file.seekp(4096 + 100);
         file << std::string(2000, '\x5a');
       }},
      {"another program's tables", [](const std::string& p) { Exec(p, "CREATE TABLE users (id INTEGER, name TEXT)"); }},
      {"our table name with other columns", [](const std::string& p) { Exec(p, "CREATE TABLE kv (k, v, w)"); }},
      {"our table beside another", [](const std::string& p) {
         WriteFullStore(p);
         Exec(p, "CREATE TABLE extra (x)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The pointer difference is the row's index, 0 to 5, so each case gets a file of its own.
    std::string file = (dir / (std::string("damaged-") + std::to_string(&c - cases) + ".db")).string();
    c.Damage(file);
    // A plain StoreError would fail here; the caller has to be able to tell damage from a path
    // that cannot be opened.
    EXPECT_THROW(KeyValueStore store(file), StoreDamagedError);
  }
}

TEST_F(KeyValueStoreTest, ValuesOfAnyTypeAreCopiedAsStoredAndListedByPrefix) {
  KeyValueStore store(path);
  store.SetString("rec", "text");
  store.SetInt("rec.1", 5);
  store.SetString("rec%_", "odd");
  store.SetString("other", "x");
  // The blob goes in by SQL from a second connection while the store is open, and the store must
  // see it.
  Exec(path, "INSERT INTO kv VALUES ('blob', x'00FF10')");
  EXPECT_EQ(store.TypeOf("blob"), KeyValueStore::ValueType::Blob);
  EXPECT_EQ(store.TypeOf("rec"), KeyValueStore::ValueType::Text);
  EXPECT_EQ(store.TypeOf("rec.1"), KeyValueStore::ValueType::Integer);
  EXPECT_EQ(store.TypeOf("none"), KeyValueStore::ValueType::Absent);

  EXPECT_TRUE(store.CopyValue("blob", "rec.2"));
  EXPECT_TRUE(store.CopyValue("rec", "rec.1"));  // replaces, type and all
  // Copying an absent key reports false and, as checked below, does not create the target.
  EXPECT_FALSE(store.CopyValue("none", "rec.3"));
  EXPECT_EQ(store.TypeOf("rec.2"), KeyValueStore::ValueType::Blob);
  EXPECT_EQ(store.GetString("rec.1"), "text");
  EXPECT_FALSE(store.HasKey("rec.3"));
  // '%' and '_' in a prefix are characters, not patterns.
  EXPECT_EQ(store.KeysWithPrefix("rec"), (std::vector<std::string>{"rec", "rec%_", "rec.1", "rec.2"}));
  // Taken as a LIKE pattern, "rec%" would match all four keys. The list above is in byte order,
  // where '%' comes before '.'.
  EXPECT_EQ(store.KeysWithPrefix("rec%"), (std::vector<std::string>{"rec%_"}));
  EXPECT_EQ(store.KeysWithPrefix("zzz"), std::vector<std::string>{});
}

TEST_F(KeyValueStoreTest, TheUserDataPathLiesInTheAppsOwnFolder) {
  // Moves the user data root into the test's folder, so nothing is written to the real home
  // directory.
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::string p = KeyValueStore::UserDataPath("jxtest", "kv", "store.db");
  EXPECT_EQ(p, (dir / "jxtest" / "kv" / "store.db").string());
  EXPECT_TRUE(fs::is_directory(dir / "jxtest" / "kv")) << "the folder is created";
  // The returned path must work at once; a missing parent folder would make this constructor
  // throw.
  KeyValueStore store(p);
  EXPECT_TRUE(store.SetInt("k", 3));
}

}  // namespace
