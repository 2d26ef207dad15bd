// The seed as the player reads and types it, and the offer drawn from it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/data/LifeSeed.h"

namespace {

using Kind = lifeseed::Parsed::Kind;

// Checks the seed functions as plain calls, with neither game nor save behind them. A seed is
// written as text and parsed back, an offer is picked from it, and a timestamp becomes a China
// date from which the day's seed is drawn.
TEST(LifeSeed, TheTextNamesTheVersionAndReadsBack) {
  EXPECT_EQ(lifeseed::Text(123456789), std::to_string(lifeseed::Version) + "-123456789");
  // The largest int32 value must survive the round trip; one more, 2147483648, is refused in the
  // table below.
  const lifeseed::Parsed back = lifeseed::Parse(lifeseed::Text(2147483647));
  EXPECT_EQ(back.What, Kind::Ok);
  EXPECT_EQ(back.Seed, 2147483647);
}

TEST(LifeSeed, OnlyAVersionAndAPositiveSeedRead) {
  // Blanks around the text are accepted, blanks inside are not. A well-formed text of another
  // version still reports both its numbers, while a bad one leaves them at 0.
  const struct {
    const char* Text;
    Kind What;
    int32_t Version, Seed;
  } cases[] = {
      {"1-42", Kind::Ok, 1, 42},
      {"  1-42 \n", Kind::Ok, 1, 42},
      {"2-42", Kind::OtherVersion, 2, 42},
      {"17-9", Kind::OtherVersion, 17, 9},
      {"42", Kind::Bad, 0, 0},
      {"", Kind::Bad, 0, 0},
      {"1-", Kind::Bad, 0, 0},
      {"-42", Kind::Bad, 0, 0},
      {"1-0", Kind::Bad, 0, 0},
      {"1--42", Kind::Bad, 0, 0},
      {"0-42", Kind::Bad, 0, 0},
      {"1-42x", Kind::Bad, 0, 0},
      {"1 - 42", Kind::Bad, 0, 0},
      {"1-2147483648", Kind::Bad, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const lifeseed::Parsed p = lifeseed::Parse(c.Text);
    EXPECT_EQ(p.What, c.What);
    EXPECT_EQ(p.Version, c.Version);
    EXPECT_EQ(p.Seed, c.Seed);
  }
}

TEST(LifeSeed, ASeedPicksTheSameDistinctOfferEveryTimeAndSeedsDiffer) {
  const std::vector<int32_t> swords{101, 102, 103, 104, 105, 106, 107, 108};
  const std::vector<int32_t> once = lifeseed::Pick(swords, 3, 424242);
  ASSERT_EQ(once.size(), 3u);
  EXPECT_EQ(std::set<int32_t>(once.begin(), once.end()).size(), 3u);
  // Vectors compare in order, so the same seed must give the same swords in the same sequence.
  EXPECT_EQ(lifeseed::Pick(swords, 3, 424242), once);
  std::set<std::vector<int32_t>> offers;
  for (int32_t seed = 1; seed <= 50; ++seed) offers.insert(lifeseed::Pick(swords, 3, seed));
  // Two seeds may happen to draw the same offer, so the bound leaves room below 50.
  EXPECT_GT(offers.size(), 40u);
  EXPECT_EQ(lifeseed::Pick({101, 102}, 3, 7).size(), 2u);  // never more than there are
}

TEST(LifeSeed, TheDayIsTheDateInChinaWhateverTheDevicesZone) {
  // China is 8 hours ahead, so its day turns at 16:00 UTC, or 16 * 3600. The last case is one
  // second before midnight of 1970-01-01 in China: -28801 + 28800 = -1, which must round down to
  // the previous day, where plain integer division would give day 0.
  const struct {
    int64_t Stamp;
    int32_t Day;
  } cases[] = {
      {0, 19700101},                  // 08:00 in China
      {16 * 3600 - 1, 19700101},      // 23:59:59 in China
      {16 * 3600, 19700102},          // midnight in China, 16:00 UTC
      {1766534400, 20251224},         // 2025-12-24 08:00 in China
      {1709222400, 20240301},         // past a leap day: 2024-03-01 00:00 in China is 02-29 16:00 UTC
      {1709222399, 20240229},
      {-8 * 3600 - 1, 19691231},
  };
  for (const auto& c : cases) EXPECT_EQ(lifeseed::Day(c.Stamp), c.Day) << c.Stamp;
}

TEST(LifeSeed, EachDayHasOnePositiveSeedAndNeighbouringDaysDiffer) {
  std::set<int32_t> seeds;
  for (int32_t day : {20261224, 20261225, 20261226, 20270101, 20280229}) {
    const int32_t seed = lifeseed::Daily(day);
    EXPECT_GT(seed, 0);
    EXPECT_EQ(lifeseed::Daily(day), seed);
    // The day's seed must also be valid in the form a player types.
    EXPECT_EQ(lifeseed::Parse(lifeseed::Text(seed)).What, Kind::Ok);
    seeds.insert(seed);
  }
  // A set drops duplicates, so five entries mean that no two of the days share a seed.
  EXPECT_EQ(seeds.size(), 5u);
}

}  // namespace
