// The lives already lived: one entry per finished life, kept in the store under its own key beside the
// player record, so a record that cannot be read takes none of them with it. The newest are kept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// How a life ended.
enum class LifeEnd : int32_t {
  Fate = 0,     // a story event closed it
  Trials = 1,   // the heaven trials of a tier were lost too often
  Chosen = 2,   // the player ended it from the life summary
};

struct LifeEntry {
  int32_t Life = 0;          // which life of the player it was (the record's reincarnation count)
  int32_t Level = 0;         // realm and stage reached
  int32_t LevelQulity = 0;
  int32_t Turns = 0;         // cultivations
  int32_t Trials = 0;        // heaven trials passed
  LifeEnd End = LifeEnd::Fate;
  int32_t Seed = 0;          // the life's record seed
  int32_t At = 0;            // when it ended, seconds since 1970-01-01 UTC
  bool operator==(const LifeEntry&) const = default;
};

class LifeHistory {
 public:
  // Lives kept; an older one is dropped when a newer one comes.
  static constexpr size_t MaxLives = 200;

  // The store key: the record's own key with ".history".
  static std::string Key();
  // The kept lives, oldest first. A stored value that cannot be read is logged and read as none (the
  // next life written starts a new list over it).
  static std::vector<LifeEntry> Load();
  // Adds a life as the newest, dropping the oldest beyond MaxLives, and writes the list at once.
  // False when the write failed (logged).
  static bool Append(const LifeEntry& entry);
  // The index of the best life: the highest realm and stage, then the most trials passed, then the
  // fewest turns, then the earliest; -1 for none.
  static int BestIndex(const std::vector<LifeEntry>& lives);
  // The player's wording of an ending.
  static const char* EndText(LifeEnd end);

  // The daily life: a life whose seed is the daily seed of the day it ended on counts for that day,
  // and the best of each day is kept (by BestIndex's order) under Key() + ".daily", for the last
  // MaxDays days. False when the life was no daily life or did not beat the day's best.
  static constexpr size_t MaxDays = 60;
  static bool NoteDaily(const LifeEntry& entry);
  // The best daily life of `day` (as lifeseed::Day gives it), if one ended that day.
  static std::optional<LifeEntry> DailyBest(int32_t day);

  static nlohmann::json ToJson(const std::vector<LifeEntry>& lives);
  // Throws nlohmann::json::exception when `json` is not a list of entries.
  static std::vector<LifeEntry> FromJson(const nlohmann::json& json);
};
