// The game's store handle: a damaged store file is moved aside whole and a new store started in its
// place; a store that cannot be made at all still stops the start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "framework/save/SaveHelper.h"

namespace fs = std::filesystem;

namespace {

class SaveHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    static int serial = 0;
    Dir = fs::temp_directory_path() / ("jx-savehelper-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Path = (Dir / "store.db").string();
  }
  void TearDown() override {
    SaveHelper::Close();
    fs::remove_all(Dir);
  }
  static std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path Dir;
  std::string Path;
};

TEST_F(SaveHelperTest, ADamagedFileIsMovedAsideWholeAndANewStoreStarted) {
  const std::string junk(5000, '\x42');
  std::ofstream(Path, std::ios::binary) << junk;
  std::ofstream(Path + "-wal", std::ios::binary) << "journal";
  SaveHelper::Open(Path);
  EXPECT_EQ(SaveHelper::DamagedFileKept(), Path + ".damaged-1");
  EXPECT_EQ(Bytes(Path + ".damaged-1"), junk);
  EXPECT_EQ(Bytes(Path + ".damaged-1-wal"), "journal") << "the journal goes with its file";
  EXPECT_TRUE(SaveHelper::SetString("k", "v"));
  EXPECT_EQ(SaveHelper::GetString("k", ""), "v");

  // The new store opens cleanly next time, with no second name of its log left behind; a second
  // damaged file is kept beside the first.
  SaveHelper::Close();
  std::ofstream(Path + "-wal", std::ios::binary) << "left by a kill";
  SaveHelper::Open(Path);
  EXPECT_EQ(SaveHelper::DamagedFileKept(), "");
  EXPECT_FALSE(fs::exists(Path + "-wal.kept"));
  EXPECT_EQ(SaveHelper::GetString("k", ""), "v");
  SaveHelper::Close();
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << "second";
  SaveHelper::Open(Path);
  EXPECT_EQ(SaveHelper::DamagedFileKept(), Path + ".damaged-2");
  EXPECT_EQ(Bytes(Path + ".damaged-1"), junk);
  EXPECT_EQ(Bytes(Path + ".damaged-2"), "second");
}

TEST_F(SaveHelperTest, AStoreThatCannotBeCreatedStillStops) {
  for (const std::string& bad : {(Dir / "missing" / "store.db").string(), Dir.string()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(SaveHelper::Open(bad), engine::StoreError);
    EXPECT_FALSE(SaveHelper::IsOpen());
    EXPECT_EQ(SaveHelper::DamagedFileKept(), "");
  }
  EXPECT_TRUE(fs::is_directory(Dir)) << "nothing is moved or removed when the store cannot be made";
}

}  // namespace
