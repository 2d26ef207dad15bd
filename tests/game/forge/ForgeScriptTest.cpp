// The real binary on the forge script: a life continued from the menu, the forge opened from the main
// screen, a sword forged from two rocks and a wrong recipe that fails and costs its jade, every step
// on a screenshot, and the record they leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/game/GameRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ForgeScript, TwoRocksForgeASwordAndAWrongRecipeFailsForItsJade) {
  const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/forge/scripts";
  testing_support::GameRun run("forge");
  // The script starts from a life in progress, stored where the game looks for it.
  ASSERT_TRUE(run.StoreRecord(scripts / "forge-record.json"));
  ASSERT_EQ(run.RunScript(scripts / "forge.jsonl"), 0) << run.Output;

  EXPECT_EQ(run.Pictures(), 9);

  json record = run.State("09-end.json")["record"];
  json items = json::object();
  for (const json& item : record["ItemData"]["ItemList"]) items[std::to_string(item["ItemId"].get<int>())] = item["ItemNum"];
  EXPECT_EQ(items["1"], 70);  // 10 for the sword, 20 for the failure
  EXPECT_EQ(items["11"], 0);  // both metal rocks went into the sword
  EXPECT_EQ(items["12"], 1);
  json rack = json::array();
  for (const json& sword : record["SwordData"]["SwordList"]) rack.push_back(sword["ProID"]);
  EXPECT_EQ(rack, json::array({102, 105, 101}));  // the failed forge kept its swords
  EXPECT_EQ(record["SwordData"]["UnlockList"].back(), 101);
}

}  // namespace
