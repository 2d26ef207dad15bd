// The kept lives: their stored form, the bound, and which life was the best.
#include "game/data/LifeHistory.h"

#include <tuple>

#include "framework/Log.h"
#include "framework/save/SaveHelper.h"
#include "game/data/Data.h"

std::string LifeHistory::Key() { return Data::PlayerDataKey + ".history"; }

nlohmann::json LifeHistory::ToJson(const std::vector<LifeEntry>& lives) {
  nlohmann::json out = nlohmann::json::array();
  for (const LifeEntry& e : lives)
    out.push_back({{"Life", e.Life}, {"Level", e.Level}, {"LevelQulity", e.LevelQulity}, {"Turns", e.Turns},
                   {"Trials", e.Trials}, {"End", static_cast<int32_t>(e.End)}, {"Seed", e.Seed}, {"At", e.At}});
  return out;
}

std::vector<LifeEntry> LifeHistory::FromJson(const nlohmann::json& json) {
  std::vector<LifeEntry> lives;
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
  std::string text = SaveHelper::GetString(Key(), "");
  if (text.empty()) return {};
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
  auto rank = [](const LifeEntry& e) { return std::make_tuple(e.Level, e.LevelQulity, e.Trials, -e.Turns); };
  for (int i = 0; i < static_cast<int>(lives.size()); ++i)
    if (best < 0 || rank(lives[static_cast<size_t>(i)]) > rank(lives[static_cast<size_t>(best)])) best = i;
  return best;
}

const char* LifeHistory::EndText(LifeEnd end) {
  switch (end) {
    case LifeEnd::Trials: return "试炼失败";
    case LifeEnd::Chosen: return "自行了结";
    case LifeEnd::Fate:
    default: return "天命终结";
  }
}
