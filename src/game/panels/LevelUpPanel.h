// The breakthrough screen, as far as the other screens reach
// it: its opener. Until the screen is attached the opener logs and shows nothing.
#pragma once
#include <functional>

class LevelUpPanel {
 public:
  // Opens the breakthrough screen over the main screen. Returns at once.
  static void Open();

  // What Open does: set by the screen once it can open; tests set it to watch the calls.
  inline static std::function<void()> OpenHook;
};
