// The player record in use: item bookkeeping and its events, the settings, loading (new, stored,
// unreadable), saving, and the daily reset on the local calendar day.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"

namespace {

using savetest::LocalStamp;
using Level = engine::log::Level;

// Drives the static `Data` facade and the `PlayerData` record it owns through item changes,
// settings, loading, saving and the daily reset, over the real key-value store. A test either
// calls `Data::Init`, which reads the stored text, or builds a record directly through `Record()`
// or `make_unique`. It then changes the record and checks three outlets: the raw stored value, the
// events gathered in `Items` and `Settings`, and the lines in `Log`. The clock is moved with
// `SetNow` before a load or save, because both compare days. Saves asked for by item changes go
// through the `DataSaveManager` timer, so only `Data::SaveData` or enough engine steps write
// anything.
class DataTest : public savetest::SaveFixture {
 protected:
  // Makes a default record only when none exists, so item tests can run without `Data::Init` and
  // repeated calls return the same object.
  PlayerData& Record() {
    if (!Data::PlayerData) Data::PlayerData = std::make_unique<PlayerData>();
    return *Data::PlayerData;
  }
  std::vector<int32_t> ItemIds(const std::vector<ItemChangeEvent>& events) {
    std::vector<int32_t> ids;
    for (const auto& e : events) ids.push_back(e.ItemId);
    return ids;
  }
};

// ---- items ----

TEST_F(DataTest, SevenIdsHaveFieldsOfTheirOwnEveryOtherIdIsCountedInTheList) {
  struct Case {
    int32_t Id;
    // A pointer to member lets one loop both set the expected value and check the right field for
    // every id.
    int32_t PlayerData::*Field;  // null: counted in ItemList
  };
  const Case cases[] = {
      {ConstDef::LifeId, &PlayerData::Life},
      {ConstDef::TalentId, &PlayerData::Talent},
      {ConstDef::FightId, &PlayerData::Fight},
      {ConstDef::LuckyId, &PlayerData::Lucky},
      {ConstDef::ExpId, &PlayerData::Exp},
      {ConstDef::ReincarnationDamage, &PlayerData::ReincarnationSwordDamage},
      {ConstDef::ExtraAttack, &PlayerData::ExtraAttack},
      {ConstDef::JadeId, nullptr},
      {ConstDef::SoltId, nullptr},
      {ConstDef::TimeId, nullptr},  // the turn counter has a field, but items never reach it
      {ConstDef::ReincarnationId, nullptr},
      {ConstDef::AttackId, nullptr},
      {ConstDef::LawRockId, nullptr},
      {ConstDef::SwordNum, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    // A fresh record per row keeps the counts of earlier rows out of the whole-record comparison
    // below.
    Data::PlayerData = std::make_unique<PlayerData>();
    PlayerData& p = Record();
    p.AddItem(c.Id, 7);
    // Goes through the `ItemInfo` overload, so both ways of adding must reach the same place: 7 -
    // 3 = 4.
    p.AddItem(ItemInfo(c.Id, -3));
    PlayerData expected;
    if (c.Field) {
      expected.*c.Field = 4;
    } else {
      expected.ItemData.ItemList = {{c.Id, 4}};
    }
    // Comparing whole records also proves that no other field and no stray list entry was touched.
    EXPECT_EQ(p, expected);
    // `GetItemNum` looks only in the list. For an id with its own field it gives 0 here, although
    // the field holds 4.
    EXPECT_EQ(p.GetItemNum(c.Id), c.Field ? 0 : 4);
  }
}

TEST_F(DataTest, ListCountsStartAtZeroGoNegativeAndKeepFirstUseOrder) {
  PlayerData& p = Record();
  p.AddItem(ConstDef::JadeId, -5);
  // The first use creates the entry at 0 and applies the change to it, so a removal from nothing
  // gives -5 and is not clamped.
  EXPECT_EQ(p.ItemData.ItemList, (std::vector<ItemInfo>{{1, -5}}));
  p.AddItem(ConstDef::MetalRockId, 2);
  p.AddItem(ConstDef::JadeId, 8);
  p.AddItem(ConstDef::SoltId, INT_MAX);
  p.AddItem(ConstDef::SoltId, 1);  // no bound: wraps as a 32-bit count
  // Jade is -5 + 8 = 3 and the last entry is INT_MAX + 1 wrapped to INT_MIN. The ids stay in the
  // order 1, 11, 6 in which they were first used, not sorted.
  EXPECT_EQ(p.ItemData.ItemList, (std::vector<ItemInfo>{{1, 3}, {11, 2}, {6, INT_MIN}}));
  // Asking for an id that was never added gives 0.
  EXPECT_EQ(p.GetItemNum(ConstDef::WoodRockId), 0);
}

TEST_F(DataTest, ChangeItemSetsTheFieldAndTheListEntryAddItemOnlyTheField) {
  PlayerData& p = Record();
  p.ChangeItem(ConstDef::LifeId, 10);
  EXPECT_EQ(p.Life, 10);
  EXPECT_EQ(p.ItemData.ItemList, (std::vector<ItemInfo>{{2, 10}}));
  p.AddItem(ConstDef::LifeId, 3);
  EXPECT_EQ(p.Life, 13);
  // After `ChangeItem` wrote 10 to both places, `AddItem` raised only the field to 13, so the two
  // now differ. Code that needs the current value of such an id must read the field.
  EXPECT_EQ(p.GetItemNum(ConstDef::LifeId), 10);  // the list entry, not the field

  p.ChangeItem(ConstDef::JadeId, 50);
  p.ChangeItem(ConstDef::LifeId, -1);
  EXPECT_EQ(p.Life, -1);
  // Setting an id again replaces its entry in place: life stays ahead of jade, and the value is
  // the new -1, not a sum.
  EXPECT_EQ(p.ItemData.ItemList, (std::vector<ItemInfo>{{2, -1}, {1, 50}}));
}

TEST_F(DataTest, EveryItemChangeRaisesItsEventAfterTheChangeAndAsksForASave) {
  // Fetched before any change, so the saver is there to take the notices and its timer can be
  // read.
  DataSaveManager* saver = DataSaveManager::Instance();
  ASSERT_NE(saver, nullptr);
  PlayerData& p = Record();
  std::vector<int32_t> seenJade;
  // The callback reads the count back from the record instead of from the event, which shows
  // whether the change was already made when the event went out.
  EventManger::Instance().Register<ItemChangeEvent>(
      Engine.GetScene().CreateObject("Reader"),
      EventManger::CallBackType<ItemChangeEvent>::Keyed(
          &seenJade, [&](const ItemChangeEvent&) { seenJade.push_back(Data::PlayerData->GetItemNum(1)); }));

  p.AddItem(ConstDef::JadeId, 5);
  EXPECT_DOUBLE_EQ(saver->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);
  // Put back to 0 so that the value checked after `ChangeItem` can only come from a second notice.
  saver->Timer = 0;
  p.ChangeItem(ConstDef::JadeId, 9);
  EXPECT_DOUBLE_EQ(saver->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);
  p.AddItem(ItemInfo(ConstDef::ExpId, 1));

  EXPECT_EQ(ItemIds(Items), (std::vector<int32_t>{1, 1, 9}));
  // The last 9 comes from the experience event: it carries another id, and the jade count is still
  // 9 at that moment.
  EXPECT_EQ(seenJade, (std::vector<int32_t>{5, 9, 9}));
  EXPECT_FALSE(Stored("PlayerDataSaveKey"));  // asked for, not written yet
}

// ---- settings ----

TEST_F(DataTest, ASettingIsStoredAndAnnouncedOnlyWhenItReallyChanges) {
  // Each row ties a store key to the option number its event carries and to the setter and getter
  // that must agree with it.
  struct Case {
    const char* Key;
    int32_t Option;
    void (*Set)(bool);
    bool (*Get)();
  };
  const Case cases[] = {
      {"Save_BMusicMute", 1, &Data::SetBMusicMute, &Data::BMusicMute},
      {"Save_BSoundMute", 2, &Data::SetBSoundMute, &Data::BSoundMute},
      {"Save_BShakeMute", 3, &Data::SetBShake, &Data::BShake},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    // The rows share one event list, so it is emptied to make the sizes and indexes below count
    // from this row.
    Settings.clear();
    c.Set(true);
    EXPECT_TRUE(c.Get());
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(SaveHelper::GetInt(c.Key, -1), 1);
    ASSERT_EQ(Settings.size(), 1u);
    EXPECT_EQ(Settings[0].SettingOption, c.Option);
    EXPECT_TRUE(Settings[0].IsMute);

    // The same value again: no event and no write (the odd stored value stays).
    SaveHelper::SetInt(c.Key, 5);
    // The 5 put in the store would become 1 if the setter wrote again, so its survival proves that
    // the write was skipped.
    c.Set(true);
    EXPECT_EQ(Settings.size(), 1u);
    EXPECT_EQ(SaveHelper::GetInt(c.Key, -1), 5);

    c.Set(false);
    EXPECT_EQ(SaveHelper::GetInt(c.Key, -1), 0);
    ASSERT_EQ(Settings.size(), 2u);
    EXPECT_EQ(Settings[1].SettingOption, c.Option);
    EXPECT_FALSE(Settings[1].IsMute);
  }
}

TEST_F(DataTest, InitLoadsTheSettingsSoundMusicVibrationOnlyAStoredOneCounts) {
  SaveHelper::SetInt("Save_BSoundMute", 1);
  SaveHelper::SetInt("Save_BMusicMute", 2);  // anything but 1 is "not muted"
  SaveHelper::SetInt("Save_BShakeMute", 1);
  Data::Init("");
  EXPECT_TRUE(Data::BSoundMute());
  EXPECT_FALSE(Data::BMusicMute());
  EXPECT_TRUE(Data::BShake());
  // Music stored as 2 reads as false, which is what it already was, so it raises nothing. The two
  // events are sound (2) and then vibration (3), in loading order.
  ASSERT_EQ(Settings.size(), 2u);
  EXPECT_EQ(Settings[0].SettingOption, 2);
  EXPECT_EQ(Settings[1].SettingOption, 3);
  EXPECT_EQ(SaveHelper::GetInt("Save_BMusicMute", -1), 2);  // an unchanged setting is not written
}

// ---- loading and saving ----

TEST_F(DataTest, AFirstStartMakesANewRecordAndSavesNothing) {
  Data::Init("");
  ASSERT_TRUE(Data::PlayerData);
  EXPECT_EQ(*Data::PlayerData, PlayerData());
  EXPECT_EQ(Data::PlayerDataKey, "PlayerDataSaveKey");
  EXPECT_FALSE(Stored("PlayerDataSaveKey"));
  EXPECT_EQ(TimeUtil::ServerTime(), LocalStamp(2024, 3, 10, 20));
}

TEST_F(DataTest, AStoredRecordIsLoadedUnderItsKeyAndSavedBackStamped) {
  PlayerData p;
  p.Life = 40;
  p.TodayAdNum = 2;
  // Earlier on the same local day as the load, so the daily reset leaves the ad count alone and
  // the loaded record can equal `p` in full.
  p.LastSaveTime = LocalStamp(2024, 3, 10, 8);
  p.ItemData.ItemList = {{1, 300}};
  SaveHelper::SetString("PlayerDataSaveKeyu42", p.ToJsonText());
  // A different record under the key without the user suffix. It must be neither loaded nor, as
  // the last check shows, overwritten by the save.
  SaveHelper::SetString("PlayerDataSaveKey", "{\"Life\":1}");

  Data::Init("u42");
  EXPECT_EQ(Data::PlayerDataKey, "PlayerDataSaveKeyu42");
  EXPECT_EQ(*Data::PlayerData, p);

  // Still 10 March, so the save changes the stamp but keeps `TodayAdNum` at 2.
  SetNow(LocalStamp(2024, 3, 10, 21, 30));
  Data::PlayerData->AddItem(ConstDef::JadeId, 1);
  Data::SaveData();
  PlayerData saved = PlayerData::FromJsonText(*Stored("PlayerDataSaveKeyu42"));
  EXPECT_EQ(saved.GetItemNum(1), 301);
  EXPECT_EQ(saved.LastSaveTime, LocalStamp(2024, 3, 10, 21, 30));
  EXPECT_EQ(saved.TodayAdNum, 2);
  EXPECT_EQ(*Stored("PlayerDataSaveKey"), "{\"Life\":1}");
}

// With no record in memory a save must not write an empty one, which could replace progress stored
// under the key.
TEST_F(DataTest, SaveWithoutARecordDoesNothing) {
  Data::SaveData();
  EXPECT_FALSE(Stored("PlayerDataSaveKey"));
}

// Each case: the last save, the moment of the load or save, and whether today's ad count survives.
struct DayCase {
  const char* Name;
  int32_t LastSave;
  int32_t Now;
  bool Kept;
};

// The second row is the reverse of the first: 23:00 and 01:00 local are 15:00 and 17:00 UTC of one
// day, yet the count is reset. The third row has equal day numbers, so comparing only the day of
// the month would wrongly keep the count. A stamp of 0 counts as another day.
const DayCase DayCases[] = {
    // 07:00 local is 23:00 UTC the day before: the local day decides.
    {"same local day", LocalStamp(2024, 3, 10, 7), LocalStamp(2024, 3, 10, 9), true},
    {"day before, same UTC day", LocalStamp(2024, 3, 9, 23), LocalStamp(2024, 3, 10, 1), false},
    {"same day and hour a month later", LocalStamp(2024, 2, 10, 9), LocalStamp(2024, 3, 10, 9), false},
    {"never saved", 0, LocalStamp(2024, 3, 10, 9), false},
};

TEST_F(DataTest, DailyResetAtLoadFollowsTheLocalDayOfTheLastSave) {
  for (const DayCase& c : DayCases) {
    SCOPED_TRACE(c.Name);
    PlayerData p;
    p.TodayAdNum = 3;
    // A counter that is not daily, there to show that the reset touches only `TodayAdNum`.
    p.AdLifeNum = 1;
    p.LastSaveTime = c.LastSave;
    SaveHelper::SetString("PlayerDataSaveKey", p.ToJsonText());
    SetNow(c.Now);
    Data::Init("");
    EXPECT_EQ(Data::PlayerData->TodayAdNum, c.Kept ? 3 : 0);
    EXPECT_EQ(Data::PlayerData->AdLifeNum, 1);
    EXPECT_EQ(Data::PlayerData->LastSaveTime, c.LastSave);  // loading stamps nothing
  }
}

// No load happens here, so the reset must come from `SaveData` itself. It has to compare with the
// old stamp first: once `LastSaveTime` is overwritten with the current time, both days are equal
// and the count would always survive.
TEST_F(DataTest, DailyResetAtSaveComesBeforeTheNewStamp) {
  for (const DayCase& c : DayCases) {
    SCOPED_TRACE(c.Name);
    Data::PlayerData = std::make_unique<PlayerData>();
    Data::PlayerData->TodayAdNum = 2;
    Data::PlayerData->LastSaveTime = c.LastSave;
    SetNow(c.Now);
    Data::SaveData();
    PlayerData saved = StoredRecord();
    EXPECT_EQ(saved.TodayAdNum, c.Kept ? 2 : 0);
    EXPECT_EQ(saved.LastSaveTime, c.Now);
    // The reset and the stamp are applied to the record in memory too, not just to the text
    // written.
    EXPECT_EQ(saved, *Data::PlayerData);
  }
}

// Loading resets a count left from another day; the first save of the day must not reset again what was
// earned after the load (the stored stamp is still the old day's until that save).
TEST_F(DataTest, CountsEarnedAfterTheLoadSurviveTheFirstSaveOfTheDay) {
  struct Case {
    const char* Name;
    int32_t Load, Save;
    int Kept;
  } cases[] = {
      {"saved the same day as loaded", LocalStamp(2024, 3, 10, 9), LocalStamp(2024, 3, 10, 11), 1},
      {"loaded late, saved after midnight", LocalStamp(2024, 3, 10, 23), LocalStamp(2024, 3, 11, 1), 0},
  };
  // In both rows the stamp is still 1 February when the save runs, because loading does not change
  // it. That stamp alone would reset the count each time, so the day of the load has to count as
  // well: 09:00 to 11:00 keeps the 1, while 23:00 to 01:00 crosses midnight and drops it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PlayerData p;
    p.TodayAdNum = 5;
    p.LastSaveTime = LocalStamp(2024, 2, 1, 9);
    SaveHelper::SetString("PlayerDataSaveKey", p.ToJsonText());
    SetNow(c.Load);
    Data::Init("");
    ASSERT_EQ(Data::PlayerData->TodayAdNum, 0) << "a count from another day is reset at load";
    Data::PlayerData->TodayAdNum = 1;
    SetNow(c.Save);
    Data::SaveData();
    EXPECT_EQ(StoredRecord().TodayAdNum, c.Kept);
  }
}

TEST_F(DataTest, EveryUnreadableRecordIsKeptAsideLoggedAndANewOneStarted) {
  const char* texts[] = {
      "{\"Life\":12,",                                // cut short
      "[1,2,3]",                                      // not an object
      "{\"Life\":\"twelve\"}",                        // a key of the wrong type
      "{\"ItemData\":{\"ItemList\":[{\"ItemId\":1.5}]}}",  // a fraction where a count belongs
      "{\"Time\":1e999}",                             // a number too large for the reader
      "{\"Unused\":-1e400}",                          // the same in a key the record never reads
      "",                                             // nothing but an empty text
  };
  // Each failed load takes the next number, so the key expected in a row follows from how many
  // rows have run.
  int n = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Cleared per row so that exactly one error can be demanded for each load.
    Log.Lines.clear();
    SaveHelper::SetString("PlayerDataSaveKey", text);
    Data::Init("");
    ASSERT_TRUE(Data::PlayerData);
    EXPECT_EQ(*Data::PlayerData, PlayerData());
    std::string key = "PlayerDataSaveKey.corrupt." + std::to_string(++n);
    EXPECT_EQ(Data::KeptUnreadableRecord(), key);
    EXPECT_EQ(Stored(key), text);
    std::vector<std::string> errors = Log.At(Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("player record"), std::string::npos) << errors[0];
    // The unreadable text stays where it was until the new record is saved over it.
    EXPECT_EQ(Stored("PlayerDataSaveKey"), text);
  }
  // Five copies are kept, the newest last; the older ones made room.
  EXPECT_EQ(SaveHelper::Store().KeysWithPrefix("PlayerDataSaveKey.corrupt"),
            (std::vector<std::string>{"PlayerDataSaveKey.corrupt.3", "PlayerDataSaveKey.corrupt.4",
                                      "PlayerDataSaveKey.corrupt.5", "PlayerDataSaveKey.corrupt.6",
                                      "PlayerDataSaveKey.corrupt.7"}));
  Data::PlayerData->AddItem(ConstDef::JadeId, 3);
  // This save is what finally replaces the unreadable text under the main key; the numbered copies
  // are separate keys.
  ASSERT_TRUE(Data::SaveData());
  EXPECT_EQ(StoredRecord().GetItemNum(1), 3);
  Data::Init("");
  EXPECT_EQ(Data::KeptUnreadableRecord(), "") << "a readable record keeps nothing";
  EXPECT_EQ(Data::PlayerData->GetItemNum(1), 3);
}

TEST_F(DataTest, ACopyKeptByAnEarlierVersionIsLeftAloneAndNumbersGoOnPastTheHighest) {
  SaveHelper::SetString("PlayerDataSaveKey.corrupt", "old");
  SaveHelper::SetString("PlayerDataSaveKey.corrupt.12", "older");
  SaveHelper::SetString("PlayerDataSaveKey.corrupt.x", "not ours");
  SaveHelper::SetString("PlayerDataSaveKey", "{");
  Data::Init("");
  // The highest number found is 12, so the new copy gets 13. The key without a number and the one
  // ending in `x` do not take part in the numbering.
  EXPECT_EQ(Data::KeptUnreadableRecord(), "PlayerDataSaveKey.corrupt.13");
  EXPECT_EQ(Stored("PlayerDataSaveKey.corrupt"), "old");
  EXPECT_EQ(Stored("PlayerDataSaveKey.corrupt.12"), "older");
  EXPECT_EQ(Stored("PlayerDataSaveKey.corrupt.x"), "not ours");
}

// Writes the record key through a connection of its own with a value of any SQLite type.
void StoreRaw(const std::string& file, const char* valueSql) {
  sqlite3* db = nullptr;
  // A failed `ASSERT` leaves only this helper, not the test that called it. The `kv` table must
  // already exist, since nothing here creates it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The value is inserted as SQL source, not bound as text, so the literal itself decides the
  // stored type.
  std::string sql = std::string("INSERT OR REPLACE INTO kv (key, value) VALUES ('PlayerDataSaveKey', ") + valueSql + ")";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(DataTest, ARecordStoredAsAnotherTypeIsKeptAsItIsAndLogged) {
  using T = engine::KeyValueStore::ValueType;
  // `Named` is the type name the log line must contain, so a maintainer reading the log can tell
  // what was found.
  struct Case {
    const char* Sql;
    T Type;
    const char* Named;
  } cases[] = {
      {"x'7B224C696665223A317D'", T::Blob, "BLOB"},  // the bytes of a record, as a blob
      {"42", T::Integer, "INTEGER"},
      {"4.5", T::Real, "REAL"},
      {"NULL", T::Null, "NULL"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sql);
    Log.Lines.clear();
    StoreRaw(Folder.File("store.db"), c.Sql);
    // A key holding NULL is treated like the other wrong types, not as a first start: it is kept
    // aside and logged too.
    Data::Init("");
    EXPECT_EQ(*Data::PlayerData, PlayerData());
    std::string key = "PlayerDataSaveKey.corrupt." + std::to_string(++n);
    // The copy must keep the original type; turning it into text on the way would lose what was
    // really stored.
    EXPECT_EQ(SaveHelper::Store().TypeOf(key), c.Type);
    std::vector<std::string> errors = Log.At(Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.Named), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(key), std::string::npos) << errors[0];
  }
  EXPECT_EQ(SaveHelper::GetInt("PlayerDataSaveKey.corrupt.2", 0), 42);
}

// Makes the store refuse every write of a value until the returned switch is called.
std::function<void()> RefuseWrites(const std::string& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Triggers belong to the database file, so they also stop the store's own connection. Both are
  // needed because a write may arrive as an insert or as an update of an existing row, and
  // `RAISE(ABORT)` makes that statement fail.
  const char* sql =
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
      "CREATE TRIGGER refuse_update BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // The returned function holds the open connection and closes it after dropping the triggers, so
  // it must be called exactly once.
  return [db] {
    sqlite3_exec(db, "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
}

TEST_F(DataTest, AFailedSaveIsLoggedNotReportedDoneAndTriedAgainSoon) {
  DataSaveManager* saver = DataSaveManager::Instance();
  ASSERT_NE(saver, nullptr);
  Data::Init("");
  Data::PlayerData->Life = 9;
  std::function<void()> allow = RefuseWrites(Folder.File("store.db"));
  // Starts from 0 so that the 29.8 checked below can come only from the failed save's own request
  // for a retry.
  saver->Timer = 0;
  EXPECT_FALSE(Data::SaveData());
  EXPECT_FALSE(Stored("PlayerDataSaveKey"));
  EXPECT_FALSE(Log.At(Level::Error).empty());
  EXPECT_DOUBLE_EQ(saver->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace)
      << "the saver is asked to try again one notice away";

  // The saver's own tick fails the same way and keeps trying.
  for (int i = 0; i < 10; ++i) Engine.Step(0.02);
  EXPECT_FALSE(Stored("PlayerDataSaveKey"));
  EXPECT_GT(saver->Timer, 29) << "a failed tick does not wait the full 30 s";

  allow();
  // The same 0.2 s is enough for the next try, now that writes are accepted. The record in memory
  // was kept through the failures, so its `Life` of 9 arrives in the store and the timer starts
  // again from 0.
  for (int i = 0; i < 10; ++i) Engine.Step(0.02);
  ASSERT_TRUE(Stored("PlayerDataSaveKey"));
  EXPECT_EQ(StoredRecord().Life, 9);
  EXPECT_LT(saver->Timer, 1);
}

}  // namespace
