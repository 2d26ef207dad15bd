// The real binary plays the forge and sword screens from a prepared record: forging, a failed forge,
// the collection from the menu, selling and devouring from a sword's details, and the must-sell choice
// of a rack filled past its slots. Each step leaves a screenshot; the end state is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/game/GameRun.h"

namespace {

namespace fs = std::filesystem;

class SwordScript : public ::testing::Test, protected testing_support::GameRun {
 protected:
  SwordScript() : GameRun("swords") {}

  // Runs the script `name` of tests/game/swords/scripts on the record stored beside it; returns the exit status.
  int Play(const std::string& name) {
    const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/swords/scripts";
    if (!StoreRecord(scripts / (name + ".record.json"))) return -1;
    fs::copy_file(scripts / (name + ".jsonl"), Folder / "script.jsonl");
    return RunScript("script.jsonl");
  }
};

TEST_F(SwordScript, ForgingTheCollectionSellingDevouringAndAFullRackPlayThrough) {
  ASSERT_EQ(Play("forge-and-swords"), 0) << Output;
  EXPECT_EQ(Pictures(), 16);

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
