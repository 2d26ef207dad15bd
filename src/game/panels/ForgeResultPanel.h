// The forge result screen, as far as the rules reach it: the opener that shows a sword just
// obtained. Until the screen is attached nothing is shown.
#pragma once
#include <cstdint>
#include <functional>

class ForgeResultPanel {
 public:
  // Opens the result screen showing sword kind `proId`. Returns at once.
  static void ShowGetSword(int32_t proId);

  // What ShowGetSword does: set by the screen once it can open; tests set it to watch the calls.
  inline static std::function<void(int32_t proId)> ShowGetSwordHook;
};
