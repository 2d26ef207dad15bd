// The configuration entry point: file reading through the text source, load-once, the globals and
// their integer parsing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>

#include "Fixtures.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/config/Config.h"
#include "game/config/ConfigError.h"

using fixtures::Json;

namespace {

// Six records with ids 1, 3, 5, 6, 7 and 8. Each Value is text, even for plain numbers, so the
// integer and list parsing of Config is always involved.
const char* BaseGlobals =
    R"([{"id":1,"Value":"3"},{"id":3,"Value":"4"},{"id":5,"Value":"10"},{"id":6,"Value":"5"},)"
    R"({"id":7,"Value":"2"},{"id":8,"Value":"10_20_30"}])";

// Feeds Config from the Files map and logs each requested path in Reads. Config is reached through
// static calls and outlives a single test, so both ends of a test unload it. A test edits Files
// before the first load, or unloads again afterwards, because loaded tables are kept.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::Unload();
    Files = {{"Config/tbglobal.json", BaseGlobals}};
    // The lambda captures this fixture, so it must not stay installed after the test; TearDown
    // replaces it with an empty source.
    Config::SetTextSource([this](const std::string& path) -> std::optional<std::string> {
      // Recorded before the lookup, so requests for absent files are listed too.
      Reads.push_back(path);
      auto it = Files.find(path);
      if (it != Files.end()) return it->second;
      // Every other table of the fixture is present and empty.
      if (path.rfind("Config/", 0) == 0) return std::string("[]");
      return std::nullopt;
    });
  }
  void TearDown() override {
    Config::Unload();
    Config::SetTextSource({});
  }

  // Replaces the value text of one global id and reloads.
  void InitWithGlobal(int id, const std::string& value) {
    // Starts from BaseGlobals each time, so earlier replacements do not add up. An id that is not
    // in the list changes nothing.
    Json globals = Json::parse(BaseGlobals);
    for (Json& g : globals) {
      if (g["id"] == id) g["Value"] = value;
    }
    Files["Config/tbglobal.json"] = globals.dump();
    // Tables load once, so without this Init would keep the values of the previous call.
    Config::Unload();
    Config::Init();
  }

  std::map<std::string, std::string> Files;
  std::vector<std::string> Reads;
};

}  // namespace

// SetUp only unloads, so nothing has been read here. The table-backed globals give 0 or an empty
// list, while 8 and 9 come back without any table.
TEST_F(ConfigTest, GlobalsBeforeInitAreZeroExceptTheFixedOnes) {
  EXPECT_EQ(Config::InitSwordSlot(), 0);
  EXPECT_EQ(Config::MaxChallengeNum(), 0);
  EXPECT_EQ(Config::FightAddAttackPercent(), 0);
  EXPECT_EQ(Config::MaxMonsterQuality(), 0);
  EXPECT_EQ(Config::LuckToCritProbility(), 0);
  EXPECT_TRUE(Config::ChallengeLifeList().empty());
  EXPECT_EQ(Config::GetChallengeLife(0), 0);
  EXPECT_EQ(Config::MaxAdNum(), 8);
  EXPECT_EQ(Config::MaxLevel(), 9);
}

TEST_F(ConfigTest, InitTakesEachGlobalFromItsId) {
  Config::Init();
  EXPECT_EQ(Config::InitSwordSlot(), 3);
  EXPECT_EQ(Config::MaxChallengeNum(), 4);
  EXPECT_EQ(Config::FightAddAttackPercent(), 10);
  EXPECT_EQ(Config::MaxMonsterQuality(), 5);
  EXPECT_EQ(Config::LuckToCritProbility(), 2);
  EXPECT_EQ(Config::ChallengeLifeList(), (std::vector<int32_t>{10, 20, 30}));
}

// Whitespace around the number and a leading sign are accepted. Any other leftover character makes
// the whole text 0, and so does a value outside int32: 2147483648 gives 0 and is not clamped to
// 2147483647.
TEST_F(ConfigTest, GlobalIntegerText) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"12", 12},   {" 12 ", 12},      {"12%", 0},          {"\t7\n", 7},          {"-3", -3},
      {"+4", 4},    {"", 0},           {"1.5", 0},          {"- 3", 0},            {"0x10", 0},
      {"2147483647", INT32_MAX},       {"2147483648", 0},   {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, expected] : cases) {
    // Id 7 is the record that LuckToCritProbility reads.
    InitWithGlobal(7, text);
    EXPECT_EQ(Config::LuckToCritProbility(), expected) << '"' << text << '"';
  }
}

// The tier is a zero-based index into the split list of global 8. With "3_5_8", tier 2 gives 8,
// while 3 and -1 fall outside and give 0.
TEST_F(ConfigTest, ChallengeLifeByTier) {
  InitWithGlobal(8, "3_5_8");
  EXPECT_EQ(Config::GetChallengeLife(0), 3);
  EXPECT_EQ(Config::GetChallengeLife(1), 5);
  EXPECT_EQ(Config::GetChallengeLife(2), 8);
  EXPECT_EQ(Config::GetChallengeLife(3), 0);
  EXPECT_EQ(Config::GetChallengeLife(-1), 0);

  InitWithGlobal(8, "");
  EXPECT_TRUE(Config::ChallengeLifeList().empty());
  EXPECT_EQ(Config::GetChallengeLife(0), 0);
}

// A bad piece is dropped, not turned into 0 as a single global would be, so later values move
// forward: "12%_13" gives just 13, at index 0. The separator is matched as a whole string, which
// is why "--" works.
TEST_F(ConfigTest, SplitIntsSkipPiecesThatAreNotIntegers) {
  struct Case {
    std::string Text, Split;
    std::vector<int32_t> Expected;
  };
  const std::vector<Case> cases = {
      {"3_5_8", "_", {3, 5, 8}}, {"5__6", "_", {5, 6}},       {"a_7", "_", {7}},
      {"", "_", {}},             {"_4_", "_", {4}},           {" 1 _ -2 ", "_", {1, -2}},
      {"1--2--3", "--", {1, 2, 3}}, {"9", "_", {9}},          {"12%_13", "_", {13}},
  };
  for (const Case& c : cases) EXPECT_EQ(Config::GetSplitInts(c.Text, c.Split), c.Expected) << c.Text;
}

// Ids 6, 7 and 8 are left out here; a missing record raises an error instead of falling back to 0.
TEST_F(ConfigTest, MissingGlobalIdStopsInit) {
  Files["Config/tbglobal.json"] = R"([{"id":1,"Value":"3"},{"id":3,"Value":"4"},{"id":5,"Value":"10"}])";
  EXPECT_THROW(Config::Init(), cfg::LookupError);
}

TEST_F(ConfigTest, TablesLoadOnceFromConfigPaths) {
  const cfg::Tables& first = Config::Table();
  const cfg::Tables& second = Config::Table();
  EXPECT_EQ(&first, &second);
  // Table loads on demand without Init. Eight reads after two calls show that the second call
  // reuses the loaded tables, and the comparison also fixes the order in which files are read.
  EXPECT_EQ(Reads, (std::vector<std::string>{"Config/tbglobal.json", "Config/tbitem.json", "Config/tblevel.json",
                                             "Config/tbsword.json", "Config/tbmonster.json", "Config/tbevent.json",
                                             "Config/tbgoods.json", "Config/tbachievement.json"}));
  EXPECT_EQ(first.TbGlobal().Get(8).Value, "10_20_30");
}

// Covers cut-off JSON, an empty file, a key with the wrong case ("value" for "Value") and numbers
// out of range. The error carries the bare table name, without directory or extension.
TEST_F(ConfigTest, BadFilesNameTheFile) {
  struct Case {
    std::string Path, Text, File;
  };
  const std::vector<Case> cases = {
      {"Config/tbsword.json", "[{\"id\":1,", "tbsword"},
      {"Config/tbgoods.json", "", "tbgoods"},
      {"Config/tbglobal.json", R"([{"id":1,"value":"3"}])", "tbglobal"},
      // Numbers too large for the JSON reader, in a used key and in one no record reads.
      {"Config/tbmonster.json", R"([{"id":1e999}])", "tbmonster"},
      {"Config/tbitem.json", R"([{"id":11,"name":"金石","iconRes":"a","note":-1e400}])", "tbitem"},
  };
  for (const Case& c : cases) {
    // Restores Files and unloads again, otherwise the broken file of the previous case would still
    // be there and could be the one reported.
    SetUp();
    Files[c.Path] = c.Text;
    try {
      Config::Init();
      ADD_FAILURE() << c.Path << " loaded";
    } catch (const cfg::ConfigError& e) {
      EXPECT_EQ(e.File(), c.File);
      EXPECT_NE(std::string(e.what()).find(c.File), std::string::npos) << e.what();
    }
  }
}

TEST_F(ConfigTest, MissingAssetIsAnErrorAndALaterAccessRetries) {
  Config::SetTextSource([](const std::string& path) -> std::optional<std::string> {
    if (path == "Config/tbmonster.json") return std::nullopt;
    return path == "Config/tbglobal.json" ? std::string(BaseGlobals) : std::string("[]");
  });
  try {
    Config::Table();
    FAIL() << "loaded";
  } catch (const cfg::ConfigError& e) {
    EXPECT_EQ(e.File(), "tbmonster");
  }
  // There is no Unload between the two attempts: the failed load must not count as loaded, so the
  // next Table call has to read everything again by itself.
  Config::SetTextSource([](const std::string& path) -> std::optional<std::string> {
    return path == "Config/tbglobal.json" ? std::string(BaseGlobals) : std::string("[]");
  });
  EXPECT_EQ(Config::Table().TbGlobal().DataList().size(), 6u);
}

// Without a source of its own the configuration reads through the asset loader, from the asset root
// of the current engine runtime that every other asset comes from.
TEST_F(ConfigTest, DefaultSourceIsTheAssetLoader) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's directory.
  fs::path root = fs::temp_directory_path() / ("jx_config_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "Config");
  for (const char* file : {"tbglobal", "tbitem", "tblevel", "tbsword", "tbmonster", "tbevent", "tbgoods",
                           "tbachievement"}) {
    std::ofstream(root / "Config" / (std::string(file) + ".json")) << (std::string(file) == "tbglobal" ? BaseGlobals : "[]");
  }
  // Overwrites the empty item table with one real record, so that the lookup of id 11 proves the
  // data came from this directory. The temporary stream closes at the end of the statement, before
  // anything reads the file.
  std::ofstream(root / "Config" / "tbitem.json") << fixtures::Json::array({fixtures::ValidRecord("tbitem")}).dump();

  engine::Runtime runtime;
  runtime.Service<engine::AssetStore>().SetRoot(root.string());
  // Removes the in-memory source that SetUp installed; with it in place the files on disk would
  // not be consulted.
  Config::SetTextSource({});
  Config::Init();
  EXPECT_EQ(Config::MaxChallengeNum(), 4);
  EXPECT_EQ(Config::Table().TbItem().Get(11).Name, "金石");

  // Drops the loaded tables so that the Table call below must read from the missing root and fail.
  Config::Unload();
  engine::log::SetConsoleEnabled(false);
  runtime.Service<engine::AssetStore>().SetRoot((root / "missing").string());
  EXPECT_THROW(Config::Table(), cfg::ConfigError);
  fs::remove_all(root);
}
