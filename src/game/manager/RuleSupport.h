// What every rule manager shares: 32-bit arithmetic that wraps instead of overflowing, the record of
// the life being played, the save request, raising an event, and a draw over a range that may be empty.
#pragma once
#include <cstdint>

#include "framework/events/EventManger.h"
#include "game/data/PlayerData.h"

namespace rules {

// a × b, a + b, a − b as 32-bit integers that wrap around.
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// The low 32 bits of a 64-bit value, as a signed integer.
inline int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint64_t>(value)); }

// The player record; throws std::logic_error when none is loaded (rules run only inside a life).
PlayerData& Record();
// Whether a player record is loaded; the end-of-life steps have nothing to do without one.
bool HasRecord();

// Asks the saver for a save soon; nothing when there is no saver (no engine runtime).
void NoticeSave();

// DeterministicRandomUtil.NextInt(0, max, id), or 0 without drawing when max ≤ 0: an empty or
// negative range has nothing to draw from (and would otherwise throw).
int32_t DrawBelow(int32_t max, int32_t id);

template <EventRecord T>
void Raise(const T& e) {
  EventManger::Instance().Excute(e);
}

}  // namespace rules
