// The realm queries of the level table and the drop queries of a monster.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "game/config/Tables.h"

using fixtures::Json;

namespace {

// Attack is derived from the id (id 50 gives 500) just to fill the key; the tests tell rows apart
// by id, need and the names.
Json LevelRow(int id, int levelNum, const char* levelName, int quality, const char* qualityName, int need) {
  return {{"id", id},           {"levelNum", levelNum}, {"levelName", levelName}, {"quality", quality},
          {"qualityName", qualityName}, {"attack", id * 10}, {"need", need}};
}

// Realms 1-3 with three stages, realm 8 with two, realm 9 with its single stage 0, and a realm 10
// with only a negative stage. Realm 1 stage 1 appears twice, the later row with a smaller id.
cfg::TbLevel Realms() {
  return cfg::TbLevel(Json::array({
      LevelRow(50, 1, "炼气", 1, "初期", 10),    LevelRow(5, 1, "炼气", 1, "重复", 11),
      LevelRow(2, 1, "炼气", 2, "中期", 20),     LevelRow(3, 1, "炼气", 3, "后期", 30),
      LevelRow(4, 2, "筑基", 1, "初期", 100),    LevelRow(6, 2, "筑基", 2, "中期", 200),
      LevelRow(7, 2, "筑基", 3, "后期", 300),    LevelRow(8, 3, "金丹", 1, "初期", 1000),
      LevelRow(9, 3, "金丹", 2, "中期", 2000),   LevelRow(10, 3, "金丹", 3, "后期", 3000),
      LevelRow(20, 8, "大乘", 1, "初期", 80000), LevelRow(21, 8, "大乘", 2, "中期", 85000),
      LevelRow(30, 9, "渡劫", 0, "", 99999),     LevelRow(40, 10, "虚空", -2, "", 5),
  }));
}

// Swaps only the drop list in a complete valid record, so the other keys the Monster constructor
// reads stay present and typed.
cfg::Monster MonsterWithDrops(const char* drops) {
  Json monster = fixtures::ValidRecord("tbmonster");
  monster["dropItem"] = Json::parse(drops);
  return cfg::Monster(monster);
}

}  // namespace

// Realm 1 stage 1 matches ids 50 and 5; the row that comes first in the file wins, not the smaller
// id. A realm or stage without a row gives null.
TEST(LevelQueriesTest, LevelCfgIsTheFirstMatchInFileOrder) {
  cfg::TbLevel levels = Realms();
  ASSERT_NE(levels.GetLevelCfg(1, 1), nullptr);
  EXPECT_EQ(levels.GetLevelCfg(1, 1)->Id, 50);
  EXPECT_EQ(levels.GetLevelCfg(3, 2)->Need, 2000);
  EXPECT_EQ(levels.GetLevelCfg(3, 4), nullptr);
  EXPECT_EQ(levels.GetLevelCfg(4, 1), nullptr);
}

// The need comes from the next realm, at one stage below the current one but at least stage 1.
// From realm 2 stage 3 that is realm 3 stage 2, need 2000; stages 0, 1 and 2 all lead to stage 1,
// need 1000. When no row matches the result is 0, except from realm 8, which then tries stage 0 of
// realm 9.
TEST(LevelQueriesTest, NextBreakNeed) {
  cfg::TbLevel levels = Realms();
  struct Case {
    int Level, Quality, Need;
  };
  const std::vector<Case> cases = {
      {2, 1, 1000},  {2, 2, 1000},  {2, 3, 2000},  {2, 4, 3000}, {2, 0, 1000},  {1, 2, 100},
      {8, 1, 99999}, {8, 2, 99999}, {8, 5, 99999},  // realm 9 has no stage 1..4: fall back to stage 0
      {7, 2, 80000}, {7, 5, 0},                     // no fall-back for any realm but 8
      {3, 1, 0},     {9, 1, 0},     {0, 1, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levels.GetNextBreakNeed(c.Level, c.Quality), c.Need) << c.Level << "," << c.Quality;
  }
}

// Stage 2 looks for stage 1 of realm 9 and finds 700. Stage 3 looks for stage 2, which has no row,
// and falls back to stage 0 with 500.
TEST(LevelQueriesTest, NextBreakNeedFromRealm8PrefersAMatchingStageOfRealm9) {
  cfg::TbLevel levels(Json::array({LevelRow(1, 9, "渡劫", 0, "", 500), LevelRow(2, 9, "渡劫", 1, "初期", 700)}));
  EXPECT_EQ(levels.GetNextBreakNeed(8, 2), 700);
  EXPECT_EQ(levels.GetNextBreakNeed(8, 3), 500);
}

// The highest stage never goes below 0, so a realm with only stage -2 and a realm without rows
// both report 0.
TEST(LevelQueriesTest, MaxQualityNameAndDesc) {
  cfg::TbLevel levels = Realms();
  EXPECT_EQ(levels.GetLevelMaxQuality(1), 3);
  EXPECT_EQ(levels.GetLevelMaxQuality(8), 2);
  EXPECT_EQ(levels.GetLevelMaxQuality(9), 0);
  EXPECT_EQ(levels.GetLevelMaxQuality(10), 0);  // only a negative stage
  EXPECT_EQ(levels.GetLevelMaxQuality(5), 0);   // no records

  EXPECT_EQ(levels.GetLevelName(3), "金丹");
  EXPECT_EQ(levels.GetLevelName(5), "");

  // The text is stage name, dash, realm name. With an empty stage name, as in realm 9, the dash is
  // dropped too.
  EXPECT_EQ(levels.GetLevelDesc(2, 1), "初期-筑基");
  EXPECT_EQ(levels.GetLevelDesc(1, 1), "初期-炼气");
  EXPECT_EQ(levels.GetLevelDesc(9, 0), "渡劫");
  EXPECT_EQ(levels.GetLevelDesc(levels.GetLevelCfg(3, 3)), "后期-金丹");
  EXPECT_EQ(levels.GetLevelDesc(4, 1), "");
  EXPECT_EQ(levels.GetLevelDesc(nullptr), "");
}

// The result is the plain sum of the weights, with id 999 counted like the others: 50 + 30 + 20 =
// 100. An empty list sums to 0.
TEST(MonsterDropTest, DropPercentIsTheSumOfWeights) {
  EXPECT_EQ(MonsterWithDrops(R"([{"id":11,"num":1,"probility":50},{"id":999,"num":2,"probility":30},)"
                             R"({"id":16,"num":3,"probility":20}])")
                .GetDropPrecent(),
            100);
  EXPECT_EQ(MonsterWithDrops("[]").GetDropPrecent(), 0);
}

// The draw is reduced by each weight in turn until it falls inside an entry. For id 999 the
// remainder then picks one of the items 11 to 15: a draw of 79 leaves 29 after the first entry,
// and 11 + 29 mod 5 is 15. A draw at or past the total takes the last entry.
TEST(MonsterDropTest, RandomDropItemWalksTheWeights) {
  cfg::Monster monster = MonsterWithDrops(
      R"([{"id":11,"num":1,"probility":50},{"id":999,"num":2,"probility":30},{"id":16,"num":3,"probility":20}])");
  struct Case {
    int Random, Id, Num;
  };
  const std::vector<Case> cases = {
      {0, 11, 1},   {49, 11, 1},  {-3, 11, 1},                                   // first entry
      {60, 11, 2},  {50, 11, 2},  {51, 12, 2}, {52, 13, 2}, {53, 14, 2}, {54, 15, 2}, {79, 15, 2},  // rock by remainder
      {80, 16, 3},  {99, 16, 3},                                                 // last entry
      {100, 16, 3}, {250, 16, 3},                                                // past the total: last entry
  };
  for (const Case& c : cases) {
    ItemInfo item = monster.RandomDropItem(c.Random);
    EXPECT_EQ(item.ItemId, c.Id) << c.Random;
    EXPECT_EQ(item.ItemNum, c.Num) << c.Random;
  }
}

TEST(MonsterDropTest, RockPastTheTotalUsesWhatIsLeftOfTheDraw) {
  cfg::Monster monster = MonsterWithDrops(R"([{"id":11,"num":1,"probility":10},{"id":999,"num":4,"probility":10}])");
  // 27 - 10 - 10 = 7 is left: 11 + 7 mod 5 = 13.
  EXPECT_EQ(monster.RandomDropItem(27), ItemInfo(13, 4));
  // A negative draw lands on the first entry; as a rock its magnitude picks it: 11 + 3 mod 5.
  cfg::Monster rockFirst = MonsterWithDrops(R"([{"id":999,"num":1,"probility":10}])");
  EXPECT_EQ(rockFirst.RandomDropItem(-3), ItemInfo(14, 1));
  // The magnitude of INT32_MIN does not fit in int32, so the expected value is computed unsigned:
  // 2147483648 mod 5 is 3, which gives item 14.
  EXPECT_EQ(rockFirst.RandomDropItem(INT32_MIN), ItemInfo(11 + static_cast<int32_t>(2147483648u % 5), 1));
}

// With no entry to fall back on, the result is an item with id 0 and count 0.
TEST(MonsterDropTest, NoCandidatesGiveNothing) {
  EXPECT_EQ(MonsterWithDrops("[]").RandomDropItem(5), ItemInfo(0, 0));
}
