// What every rule manager shares: 32-bit arithmetic that wraps instead of overflowing, the record of
// the life being played, the save request, raising an event, and a draw over a range that may be empty.
#pragma once
#include <cstdint>

#include "framework/events/EventManger.h"
#include "game/WrapMath.h"
#include "game/data/PlayerData.h"

namespace rules {

using ::Low32;
using ::WrapAdd;
using ::WrapMul;
using ::WrapSub;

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
