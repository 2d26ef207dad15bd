// The heaven-trial result screen, as far as the other screens reach
// it: its opener. Until the screen is attached the opener logs and shows nothing.
#pragma once
#include <functional>

#include "framework/events/Events.h"

class FightResultPanel {
 public:
  // Opens the result of the trial that just ended (`evt`: its outcome and lifespan). Returns at once.
  static void ShowResult(const EndAttackEvent& evt);

  // What ShowResult does: set by the screen once it can open; tests set it to watch the calls.
  inline static std::function<void(const EndAttackEvent& evt)> ShowResultHook;
};
