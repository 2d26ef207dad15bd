// The process-wide ordinary random source: clock-seeded, or seeded by a stored number on request.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "framework/util/SeededRandom.h"

class RandomHelper {
 public:
  // Clock mode: a new clock-seeded generator; the stored seed is cleared.
  static void Initialize();
  // Seeded mode with `seed`: a new generator seeded with it.
  static void Initialize(std::int32_t seed);
  // Switches mode; no effect when already in that mode. Entering seeded mode without a stored seed
  // takes the milliseconds since the system started.
  static void SetRandomMode(bool useSeed);
  // Stores `seed` and enters seeded mode; in seeded mode already the generator is kept as it is.
  static void SetSeed(std::int32_t seed);

  // An integer in [0, 2^31 − 1).
  static std::int32_t NextInt();
  // An integer in [0, maxValue); throws std::invalid_argument when maxValue < 0.
  static std::int32_t NextInt(std::int32_t maxValue);
  // An integer in [minValue, maxValue); throws std::invalid_argument when minValue > maxValue.
  static std::int32_t NextInt(std::int32_t minValue, std::int32_t maxValue);
  // A real number in [0, 1).
  static double NextDouble();
  static void NextBytes(std::span<std::uint8_t> buffer);

  static bool IsUsingSeed() { return useSeed; }
  // The stored seed in seeded mode; empty in clock mode.
  static std::optional<std::int32_t> GetSeed();

 private:
  inline static SeededRandom random = SeededRandom::FromClock();
  inline static bool useSeed = false;
  inline static std::optional<std::int32_t> seed;
};
