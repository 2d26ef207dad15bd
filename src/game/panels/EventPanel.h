// The story-event screen, as far as the rules reach it: its opener. The screen itself (pages,
// option buttons) is built on top of this class; until then the opener shows nothing.
#pragma once
#include <cstdint>
#include <functional>

class EventPanel {
 public:
  // Opens the event screen on event `eventId` (an open one is reused). Returns at once; without an
  // attached screen nothing is shown.
  static void ShowEvent(int32_t eventId);

  // What ShowEvent does: set by the screen once it can open; tests set it to watch the calls.
  inline static std::function<void(int32_t eventId)> ShowEventHook;
};
