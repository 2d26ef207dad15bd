// The player record: everything about the player that survives a restart, and its stored JSON
// form (keys in declaration order; absent keys keep their defaults, unknown keys are ignored).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/events/ItemInfo.h"

enum class CardType : int32_t { Monster = 0, Event = 1, Item = 2, Shop = 3 };

// One dealt card.
struct CardInfo {
  ::CardType CardType = ::CardType::Monster;
  int32_t ProId = 0;    // monster, event or item id; 0 for a shop
  int32_t Value = 0;    // monster: hit points; item: count
  int32_t ExValue = 0;  // combat bookkeeping
  bool operator==(const CardInfo&) const = default;
};

// One event flag and its value.
struct FlagData {
  int32_t Flag = 0;
  int32_t FlagValue = 0;
  bool operator==(const FlagData&) const = default;
};

// One owned sword; ID is its rack number, ProID its sword kind.
struct SwordInfo {
  int32_t ID = 0;
  int32_t ProID = 0;
  int32_t ExValue = 0;
  int32_t ExValue2 = 0;
  bool operator==(const SwordInfo&) const = default;
};

struct AchievementData {
  std::vector<int32_t> AchievementList;
  bool operator==(const AchievementData&) const = default;
};

struct CardData {
  std::vector<CardInfo> Cards;  // in display order
  bool operator==(const CardData&) const = default;
};

struct EventData {
  std::vector<FlagData> FlagList;
  std::vector<int32_t> TriggedEventList;  // each event id once
  bool operator==(const EventData&) const = default;
};

// Counts of the items that have no field of their own, one entry per id in order of first use.
struct ItemData {
  std::vector<ItemInfo> ItemList;
  bool operator==(const ItemData&) const = default;
};

struct SwordData {
  std::vector<SwordInfo> SwordList;   // rack order
  std::vector<int32_t> UnlockList;    // sword kinds unlocked; kept across lives
  bool operator==(const SwordData&) const = default;
};

// A stored record that cannot be read back: not JSON, not an object, or a key of the wrong type.
// The message names the key path, e.g. "SwordData.SwordList[2].ProID".
class PlayerDataFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayerData {
  ::AchievementData AchievementData;
  ::CardData CardData;
  ::EventData EventData;
  ::ItemData ItemData;
  bool GameStart = false;
  int32_t Talent = 0;
  int32_t Fight = 0;
  int32_t Lucky = 0;
  int32_t Life = 0;
  int32_t Exp = 0;
  int32_t Level = 0;
  int32_t LevelQulity = 0;
  int32_t Attack = 0;
  int32_t ExtraAttack = 0;
  int32_t Reincarnation = 0;
  int32_t MonsterLevel = 0;
  int32_t MonsterQuality = 0;
  int32_t ChallengeNum = 0;
  int32_t Time = 0;
  int32_t RandomSeed = 0;
  int32_t TodayAdNum = 0;
  int32_t AdLifeNum = 0;
  int32_t AdJadeNum = 0;
  int32_t LastSaveTime = 0;  // seconds since 1970-01-01 UTC
  ::SwordData SwordData;
  int32_t ReincarnationSwordDamage = 0;
  // A breakthrough whose reward has not been taken yet: stored with the breakthrough, so a game closed
  // before the choice offers it again on the next start. Written (as a last key) only while true, so
  // every other record keeps the same text and older versions, which ignore unknown keys, still read it.
  bool LevelUpRewardDue = false;

  // The count of the ItemList entry for the id, or 0. Items with a field of their own (life,
  // attributes, experience...) are read from the field, not from here.
  int32_t GetItemNum(int32_t itemId) const;
  // Adds a (possibly negative) amount: to the own field for life, the three attributes, experience,
  // carried damage and extra attack, else to the ItemList entry (appended at 0 when absent). No
  // bound is applied. Then asks the saver for a save and raises ItemChangeEvent. (In Data.cpp.)
  void AddItem(const ItemInfo& info);
  void AddItem(int32_t itemId, int32_t itemNum);
  // Sets a count: the own field for those seven ids, and for every id the ItemList entry
  // (appended when absent). Then asks the saver for a save and raises ItemChangeEvent. (In Data.cpp.)
  void ChangeItem(int32_t itemId, int32_t itemNum);

  // The stored form: one JSON object with the field names as keys, in declaration order
  // (LevelUpRewardDue only when true).
  nlohmann::ordered_json ToJson() const;
  std::string ToJsonText() const;

  // Reads a stored record; absent keys keep their defaults and unknown keys are ignored. Throws
  // PlayerDataFormatError for text that is not JSON, a top level that is not an object, or a key of
  // the wrong type (an integer that is not a whole number within 32 bits counts as wrong).
  static PlayerData FromJson(const nlohmann::json& json);
  static PlayerData FromJsonText(std::string_view text);

  // When loading last ran the daily reset on this record. Kept in memory only: it is neither stored nor
  // part of the record's value. The first save of the day must not reset the counts earned since the
  // load, which the stored LastSaveTime alone (still the previous day's) would.
  struct DayCheck {
    int32_t At = 0;
    bool operator==(const DayCheck&) const { return true; }
  };
  DayCheck LoadedDayCheck;

  bool operator==(const PlayerData&) const = default;
};
