// The kept lives: their stored form, the bound, and which life was the best.
#include "game/data/LifeHistory.h"

#include <map>
#include <tuple>

#include "framework/Log.h"
#include "framework/save/SaveHelper.h"
#include "game/data/Data.h"
#include "game/data/LifeSeed.h"

// Built from the record's key on each call, so it follows the uid given to Data::Init: with uid 42
// it is PlayerDataSaveKey42.history. Before Init the record's key is still the default without a
// uid.
std::string LifeHistory::Key() { return Data::PlayerDataKey + ".history"; }

// The key names here and in FromJson must change together, since FromJson refuses an entry that
// lacks one of them. End is stored as its number.
nlohmann::json LifeHistory::ToJson(const std::vector<LifeEntry>& lives) {
  nlohmann::json out = nlohmann::json::array();
  for (const LifeEntry& e : lives)
    out.push_back({{"Life", e.Life}, {"Level", e.Level}, {"LevelQulity", e.LevelQulity}, {"Turns", e.Turns},
                   {"Trials", e.Trials}, {"End", static_cast<int32_t>(e.End)}, {"Seed", e.Seed}, {"At", e.At}});
  return out;
}

std::vector<LifeEntry> LifeHistory::FromJson(const nlohmann::json& json) {
  std::vector<LifeEntry> lives;
  // get_ref throws for anything but an array; a plain loop over the value would walk the members
  // of an object as well.
  for (const nlohmann::json& j : json.get_ref<const nlohmann::json::array_t&>()) {
    LifeEntry e;
    e.Life = j.at("Life").get<int32_t>();
    e.Level = j.at("Level").get<int32_t>();
    e.LevelQulity = j.at("LevelQulity").get<int32_t>();
    e.Turns = j.at("Turns").get<int32_t>();
    e.Trials = j.at("Trials").get<int32_t>();
    const int32_t end = j.at("End").get<int32_t>();
    // An ending this version does not know reads as the plainest one.
    e.End = end >= 0 && end <= 2 ? static_cast<LifeEnd>(end) : LifeEnd::Fate;
    e.Seed = j.at("Seed").get<int32_t>();
    e.At = j.at("At").get<int32_t>();
    lives.push_back(e);
  }
  return lives;
}

std::vector<LifeEntry> LifeHistory::Load() {
  if (!SaveHelper::IsOpen()) return {};
  // A missing key and an empty text both read as no lives, without a log line.
  std::string text = SaveHelper::GetString(Key(), "");
  if (text.empty()) return {};
  // One try covers text that is not JSON and JSON of the wrong shape, because FromJson throws from
  // the same exception family. A single bad entry therefore gives up the whole list.
  try {
    return FromJson(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    Log::Error(std::string("往世录无法读取，已重新开始: ") + e.what());
    return {};
  }
}

bool LifeHistory::Append(const LifeEntry& entry) {
  if (!SaveHelper::IsOpen()) return false;
  std::vector<LifeEntry> lives = Load();
  lives.push_back(entry);
  // With 201 lives the erased range runs from begin to end - 200, one element, the oldest. A
  // longer stored list is cut to its newest 200 in one go.
  if (lives.size() > MaxLives) lives.erase(lives.begin(), lives.end() - static_cast<std::ptrdiff_t>(MaxLives));
  bool written = false;
  try {
    written = SaveHelper::SetString(Key(), ToJson(lives).dump());
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  if (!written) Log::Error("往世录保存失败");
  return written;
}

int LifeHistory::BestIndex(const std::vector<LifeEntry>& lives) {
  int best = -1;
  // Tuples compare from left to right, so a field counts only when those before it tie. Turns is
  // negated so that 10 turns (-10) beats 12 (-12). The strict comparison below leaves the earlier
  // life in place on a full tie.
  auto rank = [](const LifeEntry& e) { return std::make_tuple(e.Level, e.LevelQulity, e.Trials, -e.Turns); };
  for (int i = 0; i < static_cast<int>(lives.size()); ++i)
    if (best < 0 || rank(lives[static_cast<size_t>(i)]) > rank(lives[static_cast<size_t>(best)])) best = i;
  return best;
}

namespace {

std::string DailyKey() { return LifeHistory::Key() + ".daily"; }

// Day → best life, as stored; empty when nothing or nothing readable is.
std::map<int32_t, LifeEntry> LoadDaily() {
  std::map<int32_t, LifeEntry> days;
  if (!SaveHelper::IsOpen()) return days;
  std::string text = SaveHelper::GetString(DailyKey(), "");
  if (text.empty()) return days;
  try {
    nlohmann::json json = nlohmann::json::parse(text);
    for (const nlohmann::json& day : json.get_ref<const nlohmann::json::array_t&>())
      days[day.at("Day").get<int32_t>()] = LifeHistory::FromJson(nlohmann::json::array({day.at("Best")})).at(0);
  } catch (const std::exception& e) {
    Log::Error(std::string("每日天命记录无法读取，已重新开始: ") + e.what());
    // Days read before the bad entry are dropped too, so the caller gets either the full map or an
    // empty one.
    days.clear();
  }
  return days;
}

}  // namespace

bool LifeHistory::NoteDaily(const LifeEntry& entry) {
  // The day comes from the end time, so a life begun on one day's seed and ended on the next does
  // not match that next day's seed and is not counted.
  const int32_t day = lifeseed::Day(entry.At);
  if (entry.Seed != lifeseed::Daily(day) || !SaveHelper::IsOpen()) return false;
  std::map<int32_t, LifeEntry> days = LoadDaily();
  auto found = days.find(day);
  // The stored best stands at index 0 and wins a tie, so an equal life neither replaces it nor
  // causes a write.
  if (found != days.end() && BestIndex({found->second, entry}) == 0) return false;
  // The map is sorted by the date number, so the trimming below removes the oldest day first:
  // 20261231 goes before 20270101.
  days[day] = entry;
  while (days.size() > MaxDays) days.erase(days.begin());
  nlohmann::json out = nlohmann::json::array();
  // ToJson takes a list, so the life is wrapped in one and taken out again; LoadDaily does the
  // reverse for FromJson.
  for (const auto& [d, best] : days) out.push_back({{"Day", d}, {"Best", ToJson({best}).at(0)}});
  bool written = false;
  try {
    written = SaveHelper::SetString(DailyKey(), out.dump());
  } catch (const std::exception& e) {
    Log::Error(e.what());
  }
  return written;
}

std::optional<LifeEntry> LifeHistory::DailyBest(int32_t day) {
  std::map<int32_t, LifeEntry> days = LoadDaily();
  auto found = days.find(day);
  if (found == days.end()) return std::nullopt;
  return found->second;
}

const char* LifeHistory::EndText(LifeEnd end) {
  switch (end) {
    case LifeEnd::Trials: return "试炼失败";
    case LifeEnd::Chosen: return "自行了结";
    case LifeEnd::Fate:
    default: return "天命终结";
  }
}
