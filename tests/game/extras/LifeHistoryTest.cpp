// The kept lives: the bound of 200, newest last; the best life; a history that outlives an unreadable
// record; and an unreadable history that is started anew instead of stopping the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/Data.h"
#include "game/data/LifeHistory.h"
#include "game/data/LifeSeed.h"
#include "game/data/SaveFixture.h"

namespace {

using LifeHistoryTest = savetest::SaveFixture;

// Exercises the history of finished lives and the best life of each day against the store that the
// fixture provides. Entries go in through Append or NoteDaily and are read back through Load or
// DailyBest, mostly compared whole. Life derives its entry from one number, so an expected entry
// can be rebuilt from its position alone, as Life(6) is for the oldest one kept.
LifeEntry Life(int32_t n) {
  return {.Life = n, .Level = n % 3, .LevelQulity = 1, .Turns = 10 + n, .Trials = n % 2, .End = LifeEnd::Trials,
          .Seed = 1000 + n, .At = 1700000000 + n};
}

TEST_F(LifeHistoryTest, EveryLifeIsKeptInOrderUpToTheLastTwoHundred) {
  for (int32_t n = 1; n <= 205; ++n) ASSERT_TRUE(LifeHistory::Append(Life(n)));
  std::vector<LifeEntry> kept = LifeHistory::Load();
  ASSERT_EQ(kept.size(), LifeHistory::MaxLives);
  EXPECT_EQ(kept.front(), Life(6));  // the five oldest dropped
  EXPECT_EQ(kept.back(), Life(205));
  // With the ends at 6 and 205, steps of exactly one prove that nothing in between was lost or
  // reordered.
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].Life, kept[i - 1].Life + 1);
}

TEST_F(LifeHistoryTest, TheStoredFormReadsBackEveryField) {
  // The numbers all differ from one another, so a field that is dropped or stored under another's
  // name breaks the equality below.
  LifeEntry life{.Life = 7, .Level = 4, .LevelQulity = 2, .Turns = 123, .Trials = 3, .End = LifeEnd::Chosen,
                 .Seed = 987654321, .At = 1766534400};
  ASSERT_TRUE(LifeHistory::Append(life));
  ASSERT_EQ(LifeHistory::Load(), std::vector<LifeEntry>{life});
  // The history has its own key beside the record's, which is what lets it outlive a broken
  // record.
  EXPECT_TRUE(SaveHelper::Store().HasKey("PlayerDataSaveKey.history"));
}

TEST_F(LifeHistoryTest, TheBestLifeHasTheHighestRealmThenMostTrialsThenFewestTurns) {
  auto life = [](int32_t level, int32_t stage, int32_t trials, int32_t turns) {
    return LifeEntry{.Level = level, .LevelQulity = stage, .Turns = turns, .Trials = trials};
  };
  // Stage ranks between realm and trials: in the fourth case stage 2 wins over stage 1 despite
  // fewer trials and more turns. An empty list gives -1, so a caller must check before indexing.
  const struct {
    std::vector<LifeEntry> Lives;
    int Best;
  } cases[] = {
      {{}, -1},
      {{life(1, 1, 0, 50)}, 0},
      {{life(1, 1, 5, 50), life(2, 1, 0, 90)}, 1},
      {{life(2, 2, 0, 90), life(2, 1, 4, 10)}, 0},
      {{life(3, 1, 1, 40), life(3, 1, 2, 99)}, 1},
      {{life(3, 1, 2, 40), life(3, 1, 2, 30)}, 1},
      {{life(3, 1, 2, 30), life(3, 1, 2, 30)}, 0},  // a tie: the first listed
  };
  for (const auto& c : cases) EXPECT_EQ(LifeHistory::BestIndex(c.Lives), c.Best) << c.Lives.size();
}

TEST_F(LifeHistoryTest, AnUnreadableRecordLeavesTheHistoryAsItWas) {
  ASSERT_TRUE(LifeHistory::Append(Life(1)));
  ASSERT_TRUE(LifeHistory::Append(Life(2)));
  SaveHelper::SetString("PlayerDataSaveKey", "{not a record");
  Data::InitPlayerData("");
  // Proves that the record really was rejected; without this the test could pass with the broken
  // text never noticed.
  ASSERT_FALSE(Data::KeptUnreadableRecord().empty());
  EXPECT_EQ(LifeHistory::Load(), (std::vector<LifeEntry>{Life(1), Life(2)}));
  // Writing the record that replaced the unreadable one must leave the history's key alone.
  ASSERT_TRUE(Data::SaveData());
  EXPECT_EQ(LifeHistory::Load().size(), 2u);
}

TEST_F(LifeHistoryTest, AnUnreadableHistoryIsLoggedAndTheNextLifeStartsItAgain) {
  // In turn: an entry lacking fields, text that is not JSON, an object where a list is expected,
  // and a field of the wrong type.
  for (const char* bad : {"[{\"Life\": 1}]", "not json", "{\"Life\": 1}", "[{\"Life\": \"one\"}]"}) {
    SCOPED_TRACE(bad);
    SaveHelper::SetString("PlayerDataSaveKey.history", bad);
    EXPECT_TRUE(LifeHistory::Load().empty());
    // Append must succeed over the unreadable text and replace it, so the list then holds this
    // life only.
    ASSERT_TRUE(LifeHistory::Append(Life(3)));
    EXPECT_EQ(LifeHistory::Load(), std::vector<LifeEntry>{Life(3)});
  }
}

TEST_F(LifeHistoryTest, OnlyADailySeedsLifeCountsForItsDayAndOnlyABetterOneReplacesTheBest) {
  const int32_t at = 1766534400;  // 2025-12-24 in China
  const int32_t day = lifeseed::Day(at);
  auto daily = [&](int32_t level, int32_t trials, int32_t turns, int32_t seed) {
    return LifeEntry{.Level = level, .Turns = turns, .Trials = trials, .Seed = seed, .At = at};
  };
  const int32_t seed = lifeseed::Daily(day);
  // Refused for its seed alone: no best exists yet for it to lose against.
  EXPECT_FALSE(LifeHistory::NoteDaily(daily(5, 5, 5, seed + 1)));  // another seed
  EXPECT_FALSE(LifeHistory::DailyBest(day).has_value());
  EXPECT_TRUE(LifeHistory::NoteDaily(daily(1, 0, 30, seed)));
  EXPECT_FALSE(LifeHistory::NoteDaily(daily(1, 0, 40, seed)));  // poorer: more turns
  EXPECT_FALSE(LifeHistory::NoteDaily(daily(1, 0, 30, seed)));  // a tie keeps the first
  EXPECT_EQ(LifeHistory::DailyBest(day)->Turns, 30);
  // Realm outranks turns, so 90 turns at realm 2 replace 30 turns at realm 1.
  EXPECT_TRUE(LifeHistory::NoteDaily(daily(2, 0, 90, seed)));
  EXPECT_EQ(LifeHistory::DailyBest(day)->Level, 2);
  // Yesterday's seed on today's date counts for nothing.
  EXPECT_FALSE(LifeHistory::NoteDaily(daily(9, 9, 1, lifeseed::Daily(day - 1))));
  // Nor is that life filed under the day its seed belongs to. Subtracting 1 from the yyyymmdd
  // number works here because 20251223 is a real date; on the first of a month it would not be.
  EXPECT_FALSE(LifeHistory::DailyBest(day - 1).has_value());
}

TEST_F(LifeHistoryTest, TheDailyBestsKeepTheLastSixtyDays) {
  const int32_t first = 1766534400;
  for (int n = 0; n < 65; ++n) {
    const int32_t at = first + n * 86400;
    // Each life needs the seed of its own day, or NoteDaily would refuse it. Turns holds the day's
    // index, so the entry read back identifies itself.
    ASSERT_TRUE(LifeHistory::NoteDaily({.Turns = n, .Seed = lifeseed::Daily(lifeseed::Day(at)), .At = at}));
  }
  // 65 days less the 60 kept drops indexes 0 to 4, so 4 is the newest one gone and 5 the oldest
  // one left.
  EXPECT_FALSE(LifeHistory::DailyBest(lifeseed::Day(first + 4 * 86400)).has_value());
  ASSERT_TRUE(LifeHistory::DailyBest(lifeseed::Day(first + 5 * 86400)).has_value());
  EXPECT_EQ(LifeHistory::DailyBest(lifeseed::Day(first + 64 * 86400))->Turns, 64);
}

}  // namespace
