// The shared generator and its two modes; main thread only, so no lock.
#include "framework/util/RandomHelper.h"

#include <chrono>

// Serves the whole process from one generator, so each draw advances the sequence the next caller
// sees. Initialize replaces the generator outright, while SetRandomMode does so only when the mode
// changes.
void RandomHelper::Initialize() {
  useSeed = false;
  random = SeededRandom::FromClock();
  seed.reset();
}

void RandomHelper::Initialize(std::int32_t value) {
  useSeed = true;
  seed = value;
  random = SeededRandom(value);
}

void RandomHelper::SetRandomMode(bool seeded) {
  // Keeps the running sequence; in seeded mode, reseeding would replay it from the first draw.
  if (seeded == useSeed) return;
  useSeed = seeded;
  if (seeded) {
    if (!seed) {
      // steady_clock counts from boot on our platforms; truncated to 32 bits like a tick counter.
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
      // Wraps modulo 2^32: 2147483648 ms, about 25 days, becomes -2147483648.
      seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
    }
    random = SeededRandom(*seed);
  } else {
    // The stored seed survives, so returning to seeded mode later restarts its sequence.
    random = SeededRandom::FromClock();
  }
}

void RandomHelper::SetSeed(std::int32_t value) {
  seed = value;
  SetRandomMode(true);
}

std::int32_t RandomHelper::NextInt() { return random.Next(); }
std::int32_t RandomHelper::NextInt(std::int32_t maxValue) { return random.NextInt(maxValue); }
std::int32_t RandomHelper::NextInt(std::int32_t minValue, std::int32_t maxValue) {
  return random.NextInt(minValue, maxValue);
}
double RandomHelper::NextDouble() { return random.NextDouble(); }
void RandomHelper::NextBytes(std::span<std::uint8_t> buffer) { random.NextBytes(buffer); }

std::optional<std::int32_t> RandomHelper::GetSeed() {
  if (useSeed) return seed;
  return std::nullopt;
}
