// The real binary plays the forge and sword screens from a prepared record: forging, a failed forge,
// the collection from the menu, selling and devouring from a sword's details, and the must-sell choice
// of a rack filled past its slots. Each step leaves a screenshot; the end state is checked here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/save/SaveHelper.h"
#include "game/GameEnter.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SwordScript : public ::testing::Test {
 protected:
  SwordScript() {
    Folder = fs::temp_directory_path() / ("jx-swords-" + std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~SwordScript() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  // Runs the script `name` of tests/game/swords/scripts on the record stored beside it; returns the exit status.
  int Play(const std::string& name) {
    const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/swords/scripts";
    SaveHelper::Open(GameEnter::StorePath((Folder / "data").string()));
    SaveHelper::SetString("PlayerDataSaveKey", nlohmann::json::parse(Read(scripts / (name + ".record.json"))).dump());
    SaveHelper::Close();
    fs::copy_file(scripts / (name + ".jsonl"), Folder / "script.jsonl");
    const fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' --headless --script script.jsonl --data data > out.txt 2>&1";
    int status = std::system(command.c_str());
    Output = Read(Folder / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  nlohmann::json State(const std::string& file) { return nlohmann::json::parse(Read(Folder / "shots" / file)); }

  fs::path Folder;
  std::string Output;
};

TEST_F(SwordScript, ForgingTheCollectionSellingDevouringAndAFullRackPlayThrough) {
  ASSERT_EQ(Play("forge-and-swords"), 0) << Output;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(Folder / "shots"))
    if (entry.path().extension() == ".png") {
      ++pictures;
      EXPECT_GT(fs::file_size(entry.path()), 50000u) << entry.path();  // a drawn screen, not an empty frame
    }
  EXPECT_EQ(pictures, 16);

  const nlohmann::json record = State("16-end.json")["record"];
  std::map<int, int> items;
  for (const auto& item : record["ItemData"]["ItemList"]) items[item["ItemId"].get<int>()] = item["ItemNum"].get<int>();
  // 10 and 20 for the first two forges, 8 back for 青木剑, 30 for three more swords, 8 back for the one sold.
  EXPECT_EQ(items[1], 200 - 10 - 20 + 8 - 30 + 8);
  EXPECT_EQ(items[11], 0) << "four swords of two metal rocks each";
  nlohmann::json rack = nlohmann::json::array();
  for (const auto& sword : record["SwordData"]["SwordList"]) rack.push_back(sword["ProID"]);
  EXPECT_EQ(rack, nlohmann::json::array({308, 101, 101}));
  EXPECT_EQ(record["SwordData"]["SwordList"][0]["ExValue"], 15) << "饕餮剑 kept what it devoured";
}

}  // namespace
