// Loading the configuration tables and turning the global table into typed values.
#include "game/config/Config.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "framework/res/ResLoader.h"
#include "game/config/ConfigError.h"

namespace {

struct Globals {
  int32_t InitSwordSlot = 0;
  int32_t MaxChallengeNum = 0;
  int32_t FightAddAttackPercent = 0;
  int32_t MaxMonsterQuality = 0;
  int32_t LuckToCritProbility = 0;
  std::vector<int32_t> ChallengeLifeList;
};

struct ConfigState {
  Globals Values;
  std::unique_ptr<cfg::Tables> Table;
  Config::TextSource TextSource;
};

ConfigState& State() {
  static ConfigState state;
  return state;
}

// Through the asset loader like every other asset, so the tables come from the one asset root (and,
// on Android, from the package) that the layouts and pictures come from.
std::optional<std::string> ReadAsset(const std::string& path) {
  std::shared_ptr<const std::string> text = ResLoader::LoadAsset<std::string>(path);
  if (!text) return std::nullopt;
  return *text;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer with optional blanks around it and an optional sign; false for anything else,
// including a number beyond 32 bits.
bool TryParseInt(std::string_view text, int32_t& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) return false;
  int64_t magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > INT32_MAX) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

int32_t ParseIntOrZero(std::string_view text) {
  int32_t value = 0;
  return TryParseInt(text, value) ? value : 0;
}

}  // namespace

const cfg::Tables& Config::Table() {
  if (!State().Table) State().Table = std::make_unique<cfg::Tables>(&Config::LoadByteBuf);
  return *State().Table;
}

nlohmann::json Config::LoadByteBuf(const std::string& file) {
  std::string path = "Config/" + file + ".json";
  std::optional<std::string> text = State().TextSource ? State().TextSource(path) : ReadAsset(path);
  if (!text) throw cfg::ConfigError(file, -1, "", "asset " + path + " not found");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // Also a number too large for the reader (1e999), which fails as out_of_range, not parse_error.
    throw cfg::ConfigError(file, -1, "", std::string("not valid JSON: ") + e.what());
  }
}

void Config::Init() {
  const cfg::TbGlobal& globals = Table().TbGlobal();
  // Filled aside and taken whole, so a missing id leaves the previous values untouched.
  Globals values;
  values.InitSwordSlot = ParseIntOrZero(globals.Get(1).Value);
  values.MaxChallengeNum = ParseIntOrZero(globals.Get(3).Value);
  values.FightAddAttackPercent = ParseIntOrZero(globals.Get(5).Value);
  values.MaxMonsterQuality = ParseIntOrZero(globals.Get(6).Value);
  values.LuckToCritProbility = ParseIntOrZero(globals.Get(7).Value);
  values.ChallengeLifeList = GetSplitInts(globals.Get(8).Value, "_");
  State().Values = std::move(values);
}

std::vector<int32_t> Config::GetSplitInts(std::string_view s, std::string_view split) {
  std::vector<int32_t> result;
  if (s.empty()) return result;
  auto take = [&result](std::string_view piece) {
    int32_t value = 0;
    if (TryParseInt(piece, value)) result.push_back(value);
  };
  if (split.empty()) {
    take(s);
    return result;
  }
  size_t start = 0;
  while (true) {
    size_t at = s.find(split, start);
    if (at == std::string_view::npos) {
      take(s.substr(start));
      break;
    }
    take(s.substr(start, at - start));
    start = at + split.size();
  }
  return result;
}

int32_t Config::GetChallengeLife(int32_t level) {
  const auto& list = State().Values.ChallengeLifeList;
  if (level < 0 || static_cast<size_t>(level) >= list.size()) return 0;
  return list[static_cast<size_t>(level)];
}

int32_t Config::InitSwordSlot() { return State().Values.InitSwordSlot; }
int32_t Config::MaxChallengeNum() { return State().Values.MaxChallengeNum; }
int32_t Config::FightAddAttackPercent() { return State().Values.FightAddAttackPercent; }
int32_t Config::MaxMonsterQuality() { return State().Values.MaxMonsterQuality; }
int32_t Config::LuckToCritProbility() { return State().Values.LuckToCritProbility; }
const std::vector<int32_t>& Config::ChallengeLifeList() { return State().Values.ChallengeLifeList; }

void Config::SetTextSource(TextSource source) { State().TextSource = std::move(source); }

void Config::Unload() {
  State().Table.reset();
  State().Values = Globals{};
}
