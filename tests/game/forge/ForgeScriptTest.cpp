// The real binary on the forge script: a life continued from the menu, the forge opened from the main
// screen, a sword forged from two rocks and a wrong recipe that fails and costs its jade, every step
// on a screenshot, and the record they leave behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/save/SaveHelper.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ForgeScript, TwoRocksForgeASwordAndAWrongRecipeFailsForItsJade) {
  const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/forge/scripts";
  const fs::path folder = fs::temp_directory_path() / ("jx-forge-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  // The script starts from a life in progress, stored where the game looks for it.
  SaveHelper::Open((folder / "data" / "store.db").string());
  ASSERT_TRUE(SaveHelper::SetString("PlayerDataSaveKey", json::parse(Read(scripts / "forge-record.json")).dump()));
  SaveHelper::Close();

  fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
  ASSERT_TRUE(fs::exists(exe)) << "the game is not built: " << exe;
  std::string command = "cd '" + folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                        exe.string() + "' --headless --script '" + (scripts / "forge.jsonl").string() +
                        "' --data data > out.txt 2>&1";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(folder / "out.txt");

  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder / "shots"))
    if (entry.path().extension() == ".png") {
      ++pictures;
      EXPECT_GT(fs::file_size(entry.path()), 50000u) << entry.path();  // a drawn screen, not an empty frame
    }
  EXPECT_EQ(pictures, 9);

  json record = json::parse(Read(folder / "shots" / "09-end.json"))["record"];
  json items = json::object();
  for (const json& item : record["ItemData"]["ItemList"]) items[std::to_string(item["ItemId"].get<int>())] = item["ItemNum"];
  EXPECT_EQ(items["1"], 70);  // 10 for the sword, 20 for the failure
  EXPECT_EQ(items["11"], 0);  // both metal rocks went into the sword
  EXPECT_EQ(items["12"], 1);
  json rack = json::array();
  for (const json& sword : record["SwordData"]["SwordList"]) rack.push_back(sword["ProID"]);
  EXPECT_EQ(rack, json::array({102, 105, 101}));  // the failed forge kept its swords
  EXPECT_EQ(record["SwordData"]["UnlockList"].back(), 101);

  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
