// Random draws that depend only on the life's base seed and a key: the key text is hashed with
// SHA-256 into the seed of a fresh generator, whose first draw is the result. A reloaded turn
// therefore repeats its outcomes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/DateTime.h"
#include "framework/util/SeededRandom.h"

class DeterministicRandomUtil {
 public:
  // One part of a seed text; an empty optional is a missing part, written "null".
  using Part = std::optional<std::string_view>;

  // Sets the base seed of the life now entered.
  static void SetBaseSeed(std::int32_t seed) { _baseSeed = seed; }
  static std::int32_t GetBaseSeed() { return _baseSeed; }

  // "<base seed>:<part>:<part>…" with "null" for a missing part, e.g. "-7:a:null:3".
  static std::string CombineSeed(std::span<const Part> parts);
  static std::string CombineSeed(std::initializer_list<Part> parts) { return CombineSeed({parts.begin(), parts.size()}); }
  // The first four bytes of the SHA-256 digest of `input` (UTF-8) as a little-endian signed integer.
  // Throws std::runtime_error when the crypto library cannot hash.
  static std::int32_t ComputeSeed(std::string_view input);
  // A fresh generator seeded with ComputeSeed(CombineSeed(parts)).
  static SeededRandom CreateRandom(std::span<const Part> parts);
  static SeededRandom CreateRandom(std::initializer_list<Part> parts) { return CreateRandom({parts.begin(), parts.size()}); }

  // Each draw is the first draw of CreateRandom(its parts); the integer draws are in [min, max)
  // and throw std::invalid_argument when min > max. Draws with one key and different ranges share
  // the generator's first real sample, so they are correlated.
  static std::int32_t NextInt(std::int32_t min, std::int32_t max, std::string_view key);
  static std::int32_t NextInt(std::int32_t min, std::int32_t max, std::int32_t id);
  static std::int32_t NextInt(std::int32_t min, std::int32_t max, std::string_view key, std::int32_t id);
  static std::int32_t NextInt(std::int32_t min, std::int32_t max, std::string_view key, std::int32_t id,
                              bool flag);
  // Keyed by the decimal text of time.ToBinary().
  static std::int32_t NextInt(std::int32_t min, std::int32_t max, const DateTime& time);
  // A real number in [0, 1).
  static double NextDouble(std::string_view key);
  // True when an integer drawn in [0, 2) is 0.
  static bool NextBool(std::string_view key);
  // `count` bytes filled from the generator.
  static std::vector<std::uint8_t> NextBytes(std::size_t count, std::string_view key);

 private:
  inline static std::int32_t _baseSeed = 0;
};
