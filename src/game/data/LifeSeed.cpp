// Writing, reading and drawing from a life's seed.
#include "game/data/LifeSeed.h"

#include <charconv>
#include <string_view>

namespace lifeseed {

std::string Text(int32_t seed) { return std::to_string(Version) + "-" + std::to_string(seed); }

namespace {

// from_chars reports a number too large for 32 bits, accepts no leading white space or plus sign,
// and stops at the first character that does not fit, so the end check refuses "12a". A minus sign
// is read, which leaves negative values to the caller.
bool Number(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

Parsed Parse(const std::string& text) {
  Parsed out;
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return out;
  size_t last = text.find_last_not_of(" \t\r\n");
  std::string_view whole(text.data() + first, last - first + 1);
  // The split is at the first dash, so "1--5" gives version 1 and seed -5, which the check for
  // positive numbers refuses.
  size_t dash = whole.find('-');
  if (dash == std::string_view::npos) return out;
  int32_t version = 0, seed = 0;
  if (!Number(whole.substr(0, dash), version) || !Number(whole.substr(dash + 1), seed)) return out;
  if (version <= 0 || seed <= 0) return out;
  out.Version = version;
  out.Seed = seed;
  // "2-77" comes back as OtherVersion with both numbers filled in, so the caller can name the
  // version. A Bad result keeps both at 0.
  out.What = version == Version ? Parsed::Kind::Ok : Parsed::Kind::OtherVersion;
  return out;
}

// Shifts the stamp by eight hours before cutting it into days: 0 gives 19700101 and 57600 gives
// 19700102. Division rounds towards zero, so a negative remainder takes one more day off for
// stamps before the epoch.
int32_t Day(int64_t stamp) {
  // Days from the civil calendar (Howard Hinnant's algorithm): no time zone of the device involved.
  int64_t days = (stamp + 8 * 3600) / 86400 - ((stamp + 8 * 3600) % 86400 < 0 ? 1 : 0);
  // Moves day 0 to 1 March of year 0, which puts the leap day at the end of a year. January and
  // February then belong to the year before, and y adds 1 for them. Stamp 0 gives doy 306, mp 10,
  // and so 1 January 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return static_cast<int32_t>(y * 10000 + m * 100 + d);
}

int32_t Daily(int32_t day) {
  uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(day)) * 0x9E3779B97F4A7C15ull + 0x6A09E667F3BCC908ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The remainder is 0 to 2147483645, so the seed is 1 to 2147483646: a positive 32-bit number, as
  // Parse demands.
  return static_cast<int32_t>(z % 2147483646u) + 1;
}

std::vector<int32_t> Pick(std::vector<int32_t> candidates, int count, int32_t seed) {
  // splitmix64: fixed arithmetic, unlike the standard distributions, whose results differ by library.
  uint64_t state = static_cast<uint64_t>(static_cast<uint32_t>(seed));
  auto next = [&state] {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  std::vector<int32_t> picks;
  // Stops early when the candidates run out, so a count above their number returns them all in
  // drawn order.
  for (int n = 0; n < count && !candidates.empty(); ++n) {
    size_t i = static_cast<size_t>(next() % candidates.size());
    picks.push_back(candidates[i]);
    // Erasing prevents a second pick of the same element and keeps the others in order. The index
    // depends on that order, so the same seed repeats its picks only for candidates given in the
    // same order.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return picks;
}

}  // namespace lifeseed
