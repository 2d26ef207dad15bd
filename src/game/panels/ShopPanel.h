// The shop screen, as far as the rules reach it: opening it through the screen manager when a shop
// card is chosen. Until the screen is attached nothing is shown.
#pragma once
#include <functional>

class ShopPanel {
 public:
  // Opens the shop through the screen manager. Returns at once.
  static void Open();

  // What Open does (the screen manager's show of this screen): set once the screen exists; tests
  // set it to watch the calls.
  inline static std::function<void()> OpenHook;
};
