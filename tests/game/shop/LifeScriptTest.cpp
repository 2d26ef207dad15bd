// The real binary played from a life in progress: the shop card of the saved row is taken, goods
// bought and the set refreshed (free, then paid), two cultivations reach the breakthrough, a grade is
// chosen and a reward taken; the stored record and the screenshots show each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/game/GameRun.h"

namespace {

namespace fs = std::filesystem;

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
  testing_support::GameRun run("shop-life");
  const fs::path scripts = fs::path(JX_SOURCE_DIR) / "tests/game/shop/scripts";
  ASSERT_TRUE(run.StoreRecord(scripts / "breakthrough-and-shop.record.json"));
  ASSERT_EQ(run.RunScript(scripts / "breakthrough-and-shop.jsonl"), 0) << run.Output;

  // In the shop: one goods of 20 bought, the rack's free refresh, then one refresh of 20.
  nlohmann::json shop = run.State("05-refreshed.json");
  EXPECT_EQ(shop["layers"]["Normal"].back()["panel"], "ShopPanel");
  EXPECT_EQ(ItemNum(shop["record"], 1), 300 - 20 - 0 - 20);
  EXPECT_TRUE(shop["record"]["CardData"]["Cards"].empty()) << "the shop card stayed on the row";

  // After the breakthrough: the first grade of realm 2, its 34 taken from 46, one reward more.
  nlohmann::json end = run.State("10-end.json");
  const nlohmann::json& record = end["record"];
  EXPECT_EQ(end["layers"]["Normal"].size(), 1u) << end["layers"].dump();
  EXPECT_EQ(record["Level"], 2);
  EXPECT_EQ(record["LevelQulity"], 1);
  EXPECT_EQ(record["Time"], 22);
  EXPECT_EQ(record["Exp"], 12);
  EXPECT_GT(RewardTotal(record), RewardTotal(shop["record"])) << "no reward was given";

  EXPECT_EQ(run.Pictures(), 10);
}

}  // namespace
