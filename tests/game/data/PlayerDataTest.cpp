// The player record's stored JSON form: key names and order, defaults for absent keys, unknown keys
// ignored, and every unreadable record reported as an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <iterator>

#include "game/data/PlayerData.h"

namespace {

// Checks the stored text of PlayerData from both sides: ToJsonText against literal strings,
// FromJsonText against hand-written JSON and deliberately broken text. LifeInProgress builds the
// filled record that the round trip uses and that the damage loop turns into its starting text.
// Comparing whole strings makes any change in key spelling, order or spacing fail, since records
// already stored depend on these names. The tests share no changing state and can run in any
// order.
const char* DefaultText =
    R"({"AchievementData":{"AchievementList":[]},"CardData":{"Cards":[]},)"
    R"("EventData":{"FlagList":[],"TriggedEventList":[]},"ItemData":{"ItemList":[]},"GameStart":false,)"
    R"("Talent":0,"Fight":0,"Lucky":0,"Life":0,"Exp":0,"Level":0,"LevelQulity":0,"Attack":0,"ExtraAttack":0,)"
    R"("Reincarnation":0,"MonsterLevel":0,"MonsterQuality":0,"ChallengeNum":0,"Time":0,"RandomSeed":0,)"
    R"("TodayAdNum":0,"AdLifeNum":0,"AdJadeNum":0,"LastSaveTime":0,"SwordData":{"SwordList":[],"UnlockList":[]},)"
    R"("ReincarnationSwordDamage":0})";

// A record in the middle of a life, every field set to a value of its own.
PlayerData LifeInProgress() {
  PlayerData p;
  p.AchievementData.AchievementList = {4};
  // The card type is stored as a number: the text test expects 0, 3 and 2 for these three cards.
  p.CardData.Cards = {{CardType::Monster, 3001, 5000, 120}, {CardType::Shop, 0, 0, 0}, {CardType::Item, 11, 2, 0}};
  // Flag 4 stands before flag 2 on purpose: a writer that sorted the list by flag would fail the
  // text comparison.
  p.EventData.FlagList = {{4, 1}, {2, 3}};
  p.EventData.TriggedEventList = {7, 12};
  p.ItemData.ItemList = {{1, 250}, {6, 5}, {11, -1}};
  p.GameStart = true;
  p.Talent = 1;
  p.Fight = 2;
  p.Lucky = 3;
  p.Life = 4;
  p.Exp = 5;
  p.Level = 6;
  p.LevelQulity = 7;
  p.Attack = 8;
  p.ExtraAttack = 9;
  p.Reincarnation = 10;
  p.MonsterLevel = 11;
  p.MonsterQuality = 12;
  p.ChallengeNum = 13;
  p.Time = 14;
  // One above the smallest 32-bit signed number, so the sign and all ten digits must survive the
  // trip.
  p.RandomSeed = -2147483647;
  p.TodayAdNum = 16;
  p.AdLifeNum = 17;
  p.AdJadeNum = 18;
  p.LastSaveTime = 1700000000;
  p.SwordData.SwordList = {{1, 101, 3, 0}, {2, 205, 0, 0}};
  p.SwordData.UnlockList = {101, 102, 205};
  p.ReincarnationSwordDamage = 20;
  return p;
}

}  // namespace

TEST(PlayerDataTest, NewRecordIsWrittenWithEveryKeyInOrder) { EXPECT_EQ(PlayerData().ToJsonText(), DefaultText); }

TEST(PlayerDataTest, FilledRecordTextAndRoundTrip) {
  PlayerData p = LifeInProgress();
  std::string text = p.ToJsonText();
  // The literal comes before the round trip because a key renamed in both writer and reader would
  // still round-trip, yet would no longer match records stored earlier.
  EXPECT_EQ(text,
            R"({"AchievementData":{"AchievementList":[4]},)"
            R"("CardData":{"Cards":[{"CardType":0,"ProId":3001,"Value":5000,"ExValue":120},)"
            R"({"CardType":3,"ProId":0,"Value":0,"ExValue":0},{"CardType":2,"ProId":11,"Value":2,"ExValue":0}]},)"
            R"("EventData":{"FlagList":[{"Flag":4,"FlagValue":1},{"Flag":2,"FlagValue":3}],"TriggedEventList":[7,12]},)"
            R"("ItemData":{"ItemList":[{"ItemId":1,"ItemNum":250},{"ItemId":6,"ItemNum":5},{"ItemId":11,"ItemNum":-1}]},)"
            R"("GameStart":true,"Talent":1,"Fight":2,"Lucky":3,"Life":4,"Exp":5,"Level":6,"LevelQulity":7,"Attack":8,)"
            R"("ExtraAttack":9,"Reincarnation":10,"MonsterLevel":11,"MonsterQuality":12,"ChallengeNum":13,"Time":14,)"
            R"("RandomSeed":-2147483647,"TodayAdNum":16,"AdLifeNum":17,"AdJadeNum":18,"LastSaveTime":1700000000,)"
            R"("SwordData":{"SwordList":[{"ID":1,"ProID":101,"ExValue":3,"ExValue2":0},)"
            R"({"ID":2,"ProID":205,"ExValue":0,"ExValue2":0}],"UnlockList":[101,102,205]},"ReincarnationSwordDamage":20})");
  PlayerData back = PlayerData::FromJsonText(text);
  EXPECT_EQ(back, p);
  // Writing the record again doesn't rely on operator==, so a field that the comparison left out
  // would still show here.
  EXPECT_EQ(back.ToJsonText(), text);
}

TEST(PlayerDataTest, AbsentKeysKeepDefaults) {
  EXPECT_EQ(PlayerData::FromJsonText("{}"), PlayerData());

  // Keys are missing at several depths: SwordData lacks SwordList, the card has only ProId, and
  // EventData is empty. Each gap must be filled without disturbing the values that are present.
  PlayerData p = PlayerData::FromJsonText(
      R"({"Life":7,"SwordData":{"UnlockList":[101]},"CardData":{"Cards":[{"ProId":9}]},"EventData":{}})");
  PlayerData expected;
  expected.Life = 7;
  expected.SwordData.UnlockList = {101};
  // A card without a CardType reads as Monster, the type stored as 0.
  expected.CardData.Cards = {{CardType::Monster, 9, 0, 0}};
  EXPECT_EQ(p, expected);
}

TEST(PlayerDataTest, UnknownKeysAreIgnored) {
  // Unknown keys sit at the top level, inside CardData and inside a card, each beside known keys
  // that must still be read.
  PlayerData p = PlayerData::FromJsonText(
      R"({"Version":3,"Talent":2,"CardData":{"Cards":[{"CardType":1,"ProId":7,"Hint":"旧版字段"}],"Extra":[1]}})");
  EXPECT_EQ(p.Talent, 2);
  ASSERT_EQ(p.CardData.Cards.size(), 1u);
  EXPECT_EQ(p.CardData.Cards[0].CardType, CardType::Event);
  EXPECT_EQ(p.CardData.Cards[0].ProId, 7);
  // Unknown keys are dropped on reading, so they don't come back when the record is next written.
  EXPECT_EQ(p.ToJsonText().find("Version"), std::string::npos);
}

TEST(PlayerDataTest, WholeNumbersWrittenAsFractionsStillRead) {
  // 12.0 has no fractional part and is taken as 12; 1.5 is refused in the next test.
  EXPECT_EQ(PlayerData::FromJsonText(R"({"Life":12.0})").Life, 12);
}

TEST(PlayerDataTest, UnreadableRecordsAreErrors) {
  // Each pair holds a text and a fragment its error message must contain. Wrong fields are named
  // by a dotted path with zero-based indexes, so a bad ProID in the second sword gives
  // SwordData.SwordList[1].ProID. Types aren't converted: true is no number, 1 is no boolean, and
  // null doesn't count as an absent key. 3000000000 is refused because it exceeds 2147483647.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "not JSON"},
      {R"({"Life":7)", "not JSON"},
      {"", "not JSON"},
      // Numbers past what the reader can hold, in a used key or in one the record never reads.
      {R"({"Time":1e999})", "not JSON"},
      {R"({"Time":-1e400})", "not JSON"},
      {R"({"Unused":{"deep":[1e999]}})", "not JSON"},
      {"[1,2]", "top level"},
      {"null", "top level"},
      {R"({"Life":"7"})", "Life"},
      {R"({"Life":true})", "Life"},
      {R"({"Life":null})", "Life"},
      {R"({"Life":1.5})", "Life"},
      {R"({"Life":3000000000})", "Life"},
      {R"({"GameStart":1})", "GameStart"},
      {R"({"CardData":[]})", "CardData"},
      {R"({"CardData":{"Cards":{}}})", "CardData.Cards"},
      {R"({"SwordData":{"SwordList":[{"ID":1},5]}})", "SwordData.SwordList[1]"},
      {R"({"SwordData":{"SwordList":[{"ID":1},{"ProID":"101"}]}})", "SwordData.SwordList[1].ProID"},
      {R"({"EventData":{"TriggedEventList":[1,"2"]}})", "EventData.TriggedEventList[1]"},
  };
  for (const auto& [text, where] : cases) {
    try {
      PlayerData::FromJsonText(text);
      ADD_FAILURE() << text << " was read";
    } catch (const PlayerDataFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << text << " -> " << e.what();
    }
  }
}

// What a damaged store can hand back: a real record cut, overwritten, or with numbers the reader
// cannot hold spliced in. Every such text either reads or is a PlayerDataFormatError, never another
// exception that would stop the start-up.
TEST(PlayerDataTest, DamagedTextIsReadOrRefusedAsARecordErrorNeverAnythingElse) {
  const std::string good = LifeInProgress().ToJsonText();
  // Pieces that break different stages of reading: numbers beyond a double, stray quotes and
  // brackets, a cut-off escape, a byte that is never valid UTF-8, 2 to the power 64, and a cut-off
  // literal.
  const std::string splices[] = {"1e999", "-1e400", "\"", "{", "]", "\\u00", "\xff", "18446744073709551616", "nul"};
  // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same damage on every
  // run, so a failure can be repeated.
  uint32_t state = 12345;
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  int refused = 0, read = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = good;
    // The position is always below the size, so the overwrite stays in bounds and a cut removes at
    // least one character.
    size_t at = next() % text.size();
    switch (next() % 3) {
      case 0: text.resize(at); break;
      case 1: text[at] = static_cast<char>(next() & 0xff); break;
      default: text.insert(at, splices[next() % std::size(splices)]); break;
    }
    try {
      PlayerData::FromJsonText(text);
      ++read;
    } catch (const PlayerDataFormatError&) {
      ++refused;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "escaped as " << e.what();
    }
  }
  // About a third of the 3000 rounds are cuts, and a cut always loses the closing brace. Those
  // alone give roughly 1000 refusals, and the other two kinds of damage must carry the count past
  // that.
  EXPECT_GT(refused, 1000);
  // Some damage leaves valid JSON, such as one digit overwritten by another; without such rounds
  // the reading path would go untested.
  EXPECT_GT(read, 0);
}

TEST(PlayerDataTest, ItemNumReadsTheItemListOnly) {
  PlayerData p;
  p.Life = 13;
  p.ItemData.ItemList = {{1, -5}, {2, 10}};
  // A negative count is returned as stored, not raised to zero; only an id missing from the list
  // gives 0.
  EXPECT_EQ(p.GetItemNum(1), -5);
  EXPECT_EQ(p.GetItemNum(2), 10);
  EXPECT_EQ(p.GetItemNum(3), 0);
}
