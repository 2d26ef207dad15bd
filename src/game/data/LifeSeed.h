// The seed of a life as the player sees and types it: "<rules version>-<record seed>", e.g.
// "1-123456789". The version is that of the rules a seed replays under: a seed written under other
// rules would give a different life, so it is refused by name instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lifeseed {

// Raised whenever a change of the rules or tables makes an old seed give another life.
inline constexpr int32_t Version = 1;

// "1-123456789".
std::string Text(int32_t seed);

struct Parsed {
  enum class Kind { Bad, Ok, OtherVersion } What = Kind::Bad;
  int32_t Version = 0;
  int32_t Seed = 0;  // positive when Ok
};
// Reads "<version>-<seed>" with optional white space around it; a seed must be a positive 32-bit number.
Parsed Parse(const std::string& text);

// `count` distinct picks from `candidates`, in an order fixed by `seed` alone (the same on every
// platform and build).
std::vector<int32_t> Pick(std::vector<int32_t> candidates, int count, int32_t seed);

// The day of the daily life: the calendar date in China (UTC+8) of a Unix second, as 20261224, so
// everyone shares the same day whatever their own time zone.
int32_t Day(int64_t stamp);
// The seed of everyone's life on `day` (as Day gives it).
int32_t Daily(int32_t day);

}  // namespace lifeseed
