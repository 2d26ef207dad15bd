// The process-wide entry to the configuration: the tables (loaded on first use), the global values
// taken from the global table at start-up, and the one place table files are read from.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/config/Tables.h"

class Config {
 public:
  // Gives the text of an asset path such as "Config/tbsword.json", or nothing when it is absent.
  using TextSource = std::function<std::optional<std::string>(const std::string& path)>;

  // The tables, built with LoadByteBuf on first access and kept. Throws the load's ConfigError (or
  // LookupError) on a missing or malformed file; a later access tries again.
  static const cfg::Tables& Table();

  // The parsed top-level value of "Config/<file>.json", read through the asset loader (ResLoader).
  // Throws cfg::ConfigError naming the file when the asset is missing or its text is not JSON.
  static nlohmann::json LoadByteBuf(const std::string& file);

  // Fills the globals from global ids 1, 3, 5, 6, 7, 8 (loading the tables first). Throws
  // cfg::LookupError for a missing id; a value that is not an integer gives 0.
  static void Init();

  // The integers of `s` split at every `split`, in order; pieces that are not decimal integers
  // (optional blanks and sign around the digits) are skipped. Empty for an empty text.
  static std::vector<int32_t> GetSplitInts(std::string_view s, std::string_view split);

  // Lifespan gained by passing the heaven trial of monster tier `level`; 0 outside the list.
  static int32_t GetChallengeLife(int32_t level);

  static int32_t InitSwordSlot();
  static int32_t MaxChallengeNum();
  static int32_t FightAddAttackPercent();
  static int32_t MaxMonsterQuality();
  static int32_t LuckToCritProbility();
  static const std::vector<int32_t>& ChallengeLifeList();
  static constexpr int32_t MaxAdNum() { return 8; }
  static constexpr int32_t MaxLevel() { return 9; }

  // Replaces where table texts come from (fixtures in tests); an empty function restores the
  // default, the asset loader of the current engine runtime.
  static void SetTextSource(TextSource source);

  // Drops the tables and returns the globals to their values before Init, so the next access
  // loads afresh (a restart of the configuration, and isolation between tests).
  static void Unload();
};
