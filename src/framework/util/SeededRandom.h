// The game's pseudo-random generator: PCG32 (XSH-RR), fully determined by a 32-bit seed, the same
// sequence on every platform, and cheap to seed (two steps) so a fresh one per draw costs nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

class SeededRandom {
 public:
  // A generator whose whole sequence follows from `seed`.
  explicit SeededRandom(std::int32_t seed);
  // A generator seeded from the system clock.
  static SeededRandom FromClock();

  // An integer in [0, 2^31 − 1).
  std::int32_t Next();
  // An integer in [minValue, maxValue) made from one NextDouble() sample; minValue when the two are
  // equal. Throws std::invalid_argument when minValue > maxValue.
  std::int32_t NextInt(std::int32_t minValue, std::int32_t maxValue);
  // An integer in [0, maxValue); throws std::invalid_argument when maxValue < 0.
  std::int32_t NextInt(std::int32_t maxValue) { return NextInt(0, maxValue); }
  // A real number in [0, 1) with 53 random bits.
  double NextDouble();
  // Fills `buffer` with random bytes.
  void NextBytes(std::span<std::uint8_t> buffer);

 private:
  std::uint32_t NextBits();

  std::uint64_t _State = 0;
};
