// The display the game draws to, in pixels: its size and the safe area (the part not covered by
// notches or rounded corners). The window or the headless driver keeps it current.
#pragma once
#include "engine/core/Math.h"

namespace engine {

struct Screen {
  int Width = 540;
  int Height = 960;
  Rect SafeArea{0, 0, 540, 960};  // pixels, y up from the bottom-left, like Rect everywhere
  float Dpi = 160;

  // Sets the size and, unless given, a safe area covering the whole screen.
  void SetSize(int width, int height) {
    Width = width;
    Height = height;
    SafeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  }
};

}  // namespace engine
