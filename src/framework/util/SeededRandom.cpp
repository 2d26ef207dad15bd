// PCG32: a 64-bit linear congruential state whose output is permuted by an xorshift and a
// state-dependent rotation.
#include "framework/util/SeededRandom.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
// One fixed stream for the whole game; any odd increment would do, as long as it never changes.
constexpr std::uint64_t Increment = 1442695040888963407ULL;

}  // namespace

SeededRandom::SeededRandom(std::int32_t seed) {
  NextBits();
  _State += static_cast<std::uint32_t>(seed);
  NextBits();
}

SeededRandom SeededRandom::FromClock() {
  auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return SeededRandom(static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks ^ (ticks >> 32))));
}

std::uint32_t SeededRandom::NextBits() {
  std::uint64_t old = _State;
  _State = old * Multiplier + Increment;
  auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
  auto rotation = static_cast<std::uint32_t>(old >> 59);
  return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

std::int32_t SeededRandom::Next() {
  // Scales 32 random bits onto the 2^31 − 1 possible results without a division.
  return static_cast<std::int32_t>((static_cast<std::uint64_t>(NextBits()) * 0x7FFFFFFFULL) >> 32);
}

std::int32_t SeededRandom::NextInt(std::int32_t minValue, std::int32_t maxValue) {
  if (minValue > maxValue) throw std::invalid_argument("SeededRandom::NextInt: minValue > maxValue");
  // The range is taken in 64 bits: [INT32_MIN, INT32_MAX) does not fit in 32.
  std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
  auto offset = static_cast<std::int64_t>(NextDouble() * static_cast<double>(range));
  return static_cast<std::int32_t>(minValue + offset);
}

double SeededRandom::NextDouble() {
  std::uint64_t high = NextBits() >> 5;  // 27 bits
  std::uint64_t low = NextBits() >> 6;   // 26 bits
  return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

void SeededRandom::NextBytes(std::span<std::uint8_t> buffer) {
  std::size_t i = 0;
  while (i < buffer.size()) {
    std::uint32_t bits = NextBits();
    for (int b = 0; b < 4 && i < buffer.size(); ++b, ++i) buffer[i] = static_cast<std::uint8_t>(bits >> (8 * b));
  }
}
