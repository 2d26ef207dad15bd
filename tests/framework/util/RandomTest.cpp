// The seeded generator, the shared ordinary random source and the deterministic draws. The fixed
// numbers below come from an independent implementation of PCG32 and SHA-256: they pin the
// sequences that saved lives depend on, so changing the generator breaks them on purpose.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/DeterministicRandomUtil.h"
#include "framework/util/RandomHelper.h"
#include "framework/util/SeededRandom.h"

namespace {

using DRU = DeterministicRandomUtil;

// Checks the first three numbers for a positive, a larger and a negative seed. A fresh generator
// is built per case, since every call to Next moves the stream on.
TEST(SeededRandomTest, SequencesArePinnedPerSeed) {
  struct Case {
    std::int32_t Seed;
    std::array<std::int32_t, 3> Next;
  };
  // Next() scales each 32-bit output onto [0, 2^31 - 1); the raw outputs of seed 12345 are
  // 1411482639, 3165192603, 3360792183.
  auto scaled = [](std::uint32_t bits) {
    // The product needs 64 bits. For 1411482639 the result is 705741319, and the largest input,
    // 2^32 - 1, gives 2147483646, so 0x7FFFFFFF itself is not reached.
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(bits) * 0x7FFFFFFFu) >> 32);
  };
  const std::vector<Case> cases = {
      {7, {636732523, 2100651245, 880265460}},
      {12345, {scaled(1411482639u), scaled(3165192603u), scaled(3360792183u)}},
      {-1, {scaled(1690806306u), scaled(1175666736u), scaled(601713809u)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Seed);
    SeededRandom random(c.Seed);
    for (std::int32_t expected : c.Next) EXPECT_EQ(random.Next(), expected);
  }
}

TEST(SeededRandomTest, RangesHoldTheirBounds) {
  struct Case {
    std::int32_t Min, Max;
  };
  // The cases run from a single possible value ({0, 1}) to nearly the whole 32-bit range, whose
  // width does not fit a signed 32-bit integer. The last one sits against the upper limit.
  const std::vector<Case> cases = {
      {0, 1}, {0, 2}, {-50, 50}, {0, 100}, {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
      {std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Min);
    SeededRandom random(99);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      std::int32_t v = random.NextInt(c.Min, c.Max);
      ASSERT_GE(v, c.Min);
      ASSERT_LT(v, c.Max);
      seen.insert(v);
    }
    // The width is taken in 64 bits because the widest case would overflow. Ranges of up to 100
    // values must show every value within 2000 draws; the seed is fixed, so the outcome is the
    // same on each run.
    if (static_cast<std::int64_t>(c.Max) - c.Min <= 100) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.Max - c.Min));
    }
  }
  SeededRandom random(5);
  // An empty range returns its lower bound, while a reversed range or a negative single bound
  // throws.
  EXPECT_EQ(random.NextInt(4, 4), 4);
  EXPECT_THROW(random.NextInt(5, 4), std::invalid_argument);
  EXPECT_THROW(random.NextInt(-1), std::invalid_argument);
  for (int i = 0; i < 2000; ++i) {
    double d = random.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    ASSERT_LT(random.Next(), 0x7FFFFFFF);
  }
}

TEST(SeededRandomTest, BytesComeFromTheSameStreamLittleEndian) {
  SeededRandom bytes(12345);
  // Six is not a multiple of four, so the second output is used only in part.
  std::vector<std::uint8_t> buffer(6);
  bytes.NextBytes(buffer);
  // 1411482639 = 0x5421840F, then the low two bytes of 3165192603 = 0xBCA9019B.
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x0F, 0x84, 0x21, 0x54, 0x9B, 0x01}));
}

// RandomHelper keeps one static generator. The reference is advanced in step with it, draw for
// draw, so a restart or a skipped number at any step would break the next comparison.
TEST(RandomHelperTest, SeededModeRepeatsAndSwitchingOnTwiceKeepsTheSequence) {
  RandomHelper::Initialize(42);
  EXPECT_TRUE(RandomHelper::IsUsingSeed());
  EXPECT_EQ(RandomHelper::GetSeed(), 42);
  SeededRandom reference(42);
  EXPECT_EQ(RandomHelper::NextInt(), reference.Next());
  RandomHelper::SetRandomMode(true);  // already seeded: the generator goes on
  EXPECT_EQ(RandomHelper::NextInt(), reference.Next());
  RandomHelper::SetSeed(7);  // seeded already: the seed is stored, the generator kept
  EXPECT_EQ(RandomHelper::GetSeed(), 7);
  // Still the sequence of seed 42, although GetSeed already reports 7. The stored seed and the
  // running generator can differ.
  EXPECT_EQ(RandomHelper::NextInt(100), reference.NextInt(100));

  // Without an argument Initialize leaves seeded mode, and GetSeed then reports nothing.
  RandomHelper::Initialize();
  EXPECT_FALSE(RandomHelper::IsUsingSeed());
  EXPECT_FALSE(RandomHelper::GetSeed().has_value());
  RandomHelper::SetSeed(7);  // from clock mode: seeded with 7 at once
  SeededRandom seven(7);
  EXPECT_EQ(RandomHelper::NextInt(10, 20), seven.NextInt(10, 20));
  EXPECT_EQ(RandomHelper::NextDouble(), seven.NextDouble());
}

TEST(RandomHelperTest, EnteringSeededModeWithoutASeedTakesOneAndKeepsIt) {
  RandomHelper::Initialize();
  RandomHelper::SetRandomMode(true);
  ASSERT_TRUE(RandomHelper::GetSeed().has_value());
  // The seed that was picked can be read back, so a run that chose its own seed can be replayed
  // from it.
  SeededRandom reference(*RandomHelper::GetSeed());
  EXPECT_EQ(RandomHelper::NextInt(), reference.Next());
  RandomHelper::SetRandomMode(false);
  EXPECT_FALSE(RandomHelper::GetSeed().has_value());  // hidden in clock mode, still stored
  // Coming back from clock mode starts a new generator at the first number of the stored seed,
  // unlike a repeated call while already seeded, which carries on.
  RandomHelper::SetRandomMode(true);
  SeededRandom again(*RandomHelper::GetSeed());
  EXPECT_EQ(RandomHelper::NextInt(), again.Next());
  // The helper's state is static and outlives the test, so it is put back to clock mode.
  RandomHelper::Initialize();
}

// The base seed is static as well; resetting it to 0 after each test keeps one test's seed out of
// the next.
class DeterministicRandomTest : public ::testing::Test {
 protected:
  void TearDown() override { DRU::SetBaseSeed(0); }
};

// The text is the base seed and then each part behind a colon. An absent part is written as "null"
// and an empty one as nothing, so the two stay distinct, and with no parts there is no colon.
TEST_F(DeterministicRandomTest, CombineSeedWritesBaseSeedAndParts) {
  struct Case {
    std::int32_t Base;
    std::vector<DRU::Part> Parts;
    const char* Expected;
  };
  const std::vector<Case> cases = {
      {-7, {"a", std::nullopt, "3"}, "-7:a:null:3"},
      {5, {"12"}, "5:12"},
      {0, {}, "0"},
      {std::numeric_limits<std::int32_t>::min(), {"x", ""}, "-2147483648:x:"},
      {123, {"剑", "修"}, "123:剑:修"},
  };
  for (const Case& c : cases) {
    DRU::SetBaseSeed(c.Base);
    EXPECT_EQ(DRU::CombineSeed(c.Parts), c.Expected);
  }
}

// The first four digest bytes are read lowest first: ba 78 16 bf becomes 0xBF1678BA, which as a
// signed value is -1089046342. The input "5:12" is what CombineSeed writes for base seed 5 and id
// 12, the pair drawn with in the next test.
TEST_F(DeterministicRandomTest, ComputeSeedIsTheLittleEndianHeadOfTheDigest) {
  struct Case {
    const char* Input;
    std::int32_t Expected;
  };
  const std::vector<Case> cases = {
      {"", 0x42C4B0E3},                               // digest e3 b0 c4 42 ...
      {"abc", static_cast<std::int32_t>(0xBF1678BAu)},  // digest ba 78 16 bf ...
      {"5:12", 630121562},
      {"-7:a:null:3", -5495954},
      {"剑修", -632690424},  // hashed as UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(DRU::ComputeSeed(c.Input), c.Expected) << c.Input;
}

TEST_F(DeterministicRandomTest, DrawsArePinnedAndRepeatWithinABaseSeed) {
  struct Case {
    std::int32_t Base, Id, Min, Max, Expected;
  };
  // The first two rows use the same base seed and id, so one sample a little above 0.82 gives 82
  // out of 100 and 8 out of 10.
  const std::vector<Case> cases = {
      {5, 12, 0, 100, 82},
      {5, 12, 0, 10, 8},
      {-7, 3, 0, 100, 69},
      {20240115, 1001, -50, 50, 24},
  };
  for (const Case& c : cases) {
    DRU::SetBaseSeed(c.Base);
    // Repeating shows that a draw leaves no state behind: each call starts again from the seed
    // text.
    for (int repeat = 0; repeat < 3; ++repeat) EXPECT_EQ(DRU::NextInt(c.Min, c.Max, c.Id), c.Expected);
  }
}

TEST_F(DeterministicRandomTest, ChangingTheBaseSeedChangesTheDraws) {
  std::set<std::int32_t> values;
  for (std::int32_t base = 1; base <= 20; ++base) {
    DRU::SetBaseSeed(base);
    values.insert(DRU::NextInt(0, 100, 12));
  }
  // Some collisions among 20 draws from 100 values are expected, so only more than ten different
  // results are asked for. The seeds are fixed, so the count does not vary between runs.
  EXPECT_GT(values.size(), 10u);
}

// One id gives one sample, merely stretched over the range asked for. Draws that share an id and a
// base seed are therefore tied together; independent results need different ids or parts.
TEST_F(DeterministicRandomTest, DrawsWithOneIdShareTheFirstSampleAcrossRanges) {
  DRU::SetBaseSeed(31337);
  struct Range {
    std::int32_t Min, Max;
  };
  const std::vector<Range> ranges = {{0, 2}, {0, 100}, {-1000, 1000}, {5, 6}, {0, 0x7FFFFFFF}};
  for (std::int32_t id = 0; id < 200; ++id) {
    double sample = DRU::CreateRandom({std::to_string(id)}).NextDouble();
    for (const Range& r : ranges) {
      // A sample of 0.25 over {-1000, 1000} gives 0.25 * 2000 = 500, and so -500. The product is
      // cut to an integer before Min is added; it is never negative, so this rounds down even when
      // Min is below zero.
      auto expected = static_cast<std::int32_t>(r.Min + static_cast<std::int64_t>(sample * (static_cast<double>(r.Max) - r.Min)));
      ASSERT_EQ(DRU::NextInt(r.Min, r.Max, id), expected) << id;
    }
  }
}

// Each overload must give what CreateRandom gives for the same arguments written as text: integers
// in decimal, bools as "1" or "0", a time as its ToBinary number. Changing one of these spellings
// changes the draws.
TEST_F(DeterministicRandomTest, EachOverloadHashesItsOwnParts) {
  DRU::SetBaseSeed(99);
  DateTime when = DateTime::FromParts(2024, 1, 15, 8, 0, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(DRU::NextInt(0, 1000, "shop"), DRU::CreateRandom({"shop"}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextInt(0, 1000, 77), DRU::CreateRandom({"77"}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextInt(0, 1000, "shop", -3), DRU::CreateRandom({"shop", "-3"}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextInt(0, 1000, "shop", 3, true), DRU::CreateRandom({"shop", "3", "1"}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextInt(0, 1000, "shop", 3, false), DRU::CreateRandom({"shop", "3", "0"}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextInt(0, 1000, when), DRU::CreateRandom({std::to_string(when.ToBinary())}).NextInt(0, 1000));
  EXPECT_EQ(DRU::NextDouble("k"), DRU::CreateRandom({"k"}).NextDouble());
  // True stands for a draw of 0, not 1.
  EXPECT_EQ(DRU::NextBool("k"), DRU::CreateRandom({"k"}).NextInt(0, 2) == 0);
  // Nine bytes take two whole outputs and one byte of a third.
  std::vector<std::uint8_t> expected(9);
  DRU::CreateRandom({"k"}).NextBytes(expected);
  EXPECT_EQ(DRU::NextBytes(9, "k"), expected);
  EXPECT_TRUE(DRU::NextBytes(0, "k").empty());
}

// The base seed is set once, before the worker starts, and must reach it: a seed kept per thread
// would give other numbers. The first list is filled before the start and the second is read after
// join, so neither needs a lock.
TEST_F(DeterministicRandomTest, AnotherThreadDrawsTheSameWithItsOwnHasher) {
  DRU::SetBaseSeed(5);
  std::vector<std::int32_t> here, there;
  for (std::int32_t id = 0; id < 50; ++id) here.push_back(DRU::NextInt(0, 1000, id));
  std::thread worker([&] {
    for (std::int32_t id = 0; id < 50; ++id) there.push_back(DRU::NextInt(0, 1000, id));
  });
  worker.join();
  EXPECT_EQ(here, there);
  // Drawing again here checks that the worker's end left this thread's hashing intact.
  EXPECT_EQ(here[12], DRU::NextInt(0, 1000, 12));
}

}  // namespace
