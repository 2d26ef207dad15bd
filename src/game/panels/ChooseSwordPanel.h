// The sword choice screen, as far as the rules reach it: the opener of its selling use when the
// rack holds more swords than slots. Until the screen is attached nothing is shown.
#pragma once
#include <functional>

class ChooseSwordPanel {
 public:
  // Opens the screen in its selling use ("剑槽已满"). Returns at once.
  static void ShowOverSolt();

  // What ShowOverSolt does: set by the screen once it can open; tests set it to watch the calls.
  inline static std::function<void()> ShowOverSoltHook;
};
