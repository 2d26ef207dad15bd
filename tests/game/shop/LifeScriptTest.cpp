// The real binary played from a life in progress: the shop card of the saved row is taken, goods
// bought and the set refreshed (free, then paid), two cultivations reach the breakthrough, a grade is
// chosen and a reward taken; the stored record and the screenshots show each step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "game/GameEnter.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int32_t ItemNum(const nlohmann::json& record, int32_t id) {
  for (const auto& item : record["ItemData"]["ItemList"])
    if (item["ItemId"] == id) return item["ItemNum"].get<int32_t>();
  return 0;
}

// What a breakthrough reward can add to: the three attributes, jade and the five element rocks.
int32_t RewardTotal(const nlohmann::json& record) {
  int32_t total = record["Talent"].get<int32_t>() + record["Fight"].get<int32_t>() + record["Lucky"].get<int32_t>();
  for (int32_t id : {1, 11, 12, 13, 14, 15}) total += ItemNum(record, id);
  return total;
}

TEST(LifeScript, AShopVisitAndABreakthroughPlayThroughFromTheSavedRow) {
  const fs::path folder = fs::temp_directory_path() / ("jx-shop-life-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "shots");
  const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/shop/scripts";
  {
    engine::KeyValueStore store(GameEnter::StorePath((folder / "data").string()));
    ASSERT_TRUE(store.SetString("PlayerDataSaveKey", Read(scripts / "breakthrough-and-shop.record.json")));
  }
  const fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
  ASSERT_TRUE(fs::exists(exe)) << "the game is not built: " << exe;
  const std::string command = "cd '" + folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              exe.string() + "' --headless --script '" +
                              (scripts / "breakthrough-and-shop.jsonl").string() + "' --data data > out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(folder / "out.txt");

  // In the shop: one goods of 20 bought, the rack's free refresh, then one refresh of 20.
  nlohmann::json shop = nlohmann::json::parse(Read(folder / "shots/05-refreshed.json"));
  EXPECT_EQ(shop["layers"]["Normal"].back()["panel"], "ShopPanel");
  EXPECT_EQ(ItemNum(shop["record"], 1), 300 - 20 - 0 - 20);
  EXPECT_TRUE(shop["record"]["CardData"]["Cards"].empty()) << "the shop card stayed on the row";

  // After the breakthrough: the first grade of realm 2, its 34 taken from 46, one reward more.
  nlohmann::json end = nlohmann::json::parse(Read(folder / "shots/10-end.json"));
  const nlohmann::json& record = end["record"];
  EXPECT_EQ(end["layers"]["Normal"].size(), 1u) << end["layers"].dump();
  EXPECT_EQ(record["Level"], 2);
  EXPECT_EQ(record["LevelQulity"], 1);
  EXPECT_EQ(record["Time"], 22);
  EXPECT_EQ(record["Exp"], 12);
  EXPECT_GT(RewardTotal(record), RewardTotal(shop["record"])) << "no reward was given";

  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(folder / "shots"))
    if (entry.path().extension() == ".png") {
      ++pictures;
      EXPECT_GT(fs::file_size(entry.path()), 50000u) << entry.path();
    }
  EXPECT_EQ(pictures, 10);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
