// The rules' integer arithmetic: 32-bit counts and 64-bit strike damage wrap around as the rules say
// instead of overflowing (which C++ leaves undefined), and the one place a 64-bit value meets 32 bits.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, a − b, a × b wrapping around in the width of the arguments.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int64_t WrapAdd64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t WrapMul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// The low 32 bits of a 64-bit value, as a signed integer.
inline int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value)); }

// value + delta and value − delta computed without wrapping, clamped to the 32-bit range.
inline int32_t ClampedAdd32(int32_t value, int64_t delta) {
  constexpr int64_t Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t Max = std::numeric_limits<int32_t>::max();
  // Past ±2^33 the result is clamped either way; bounding delta first keeps the sum exact in 64 bits.
  delta = std::clamp<int64_t>(delta, -(int64_t{1} << 33), int64_t{1} << 33);
  return static_cast<int32_t>(std::clamp<int64_t>(value + delta, Min, Max));
}
inline int32_t ClampedSub32(int32_t value, int64_t delta) {
  return ClampedAdd32(value, -std::clamp<int64_t>(delta, -(int64_t{1} << 33), int64_t{1} << 33));
}
