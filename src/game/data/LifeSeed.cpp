// Writing, reading and drawing from a life's seed.
#include "game/data/LifeSeed.h"

#include <charconv>
#include <string_view>

namespace lifeseed {

std::string Text(int32_t seed) { return std::to_string(Version) + "-" + std::to_string(seed); }

namespace {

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
  size_t dash = whole.find('-');
  if (dash == std::string_view::npos) return out;
  int32_t version = 0, seed = 0;
  if (!Number(whole.substr(0, dash), version) || !Number(whole.substr(dash + 1), seed)) return out;
  if (version <= 0 || seed <= 0) return out;
  out.Version = version;
  out.Seed = seed;
  out.What = version == Version ? Parsed::Kind::Ok : Parsed::Kind::OtherVersion;
  return out;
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
  for (int n = 0; n < count && !candidates.empty(); ++n) {
    size_t i = static_cast<size_t>(next() % candidates.size());
    picks.push_back(candidates[i]);
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return picks;
}

}  // namespace lifeseed
