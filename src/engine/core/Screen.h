// The display the game draws to, in pixels: its size and the safe area (the part not covered by
// notches or rounded corners). The window or the headless driver keeps it current.
#pragma once
#include "engine/core/Math.h"

namespace engine {

// Bands at the display's edges that the system covers (a notch, rounded corners, a gesture bar), pixels.
struct ScreenInsets {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
  int Width = 540;
  int Height = 960;
  Rect SafeArea{0, 0, 540, 960};  // pixels, y up from the bottom-left, like Rect everywhere
  float Dpi = 160;
  // What the display covers at its edges; kept across size changes (a rotated or resized window).
  ScreenInsets Insets;

  // Sets the size; the safe area is what the insets leave of it (at least nothing).
  void SetSize(int width, int height) {
    Width = width;
    Height = height;
    float w = static_cast<float>(width - Insets.Left - Insets.Right);
    float h = static_cast<float>(height - Insets.Top - Insets.Bottom);
    SafeArea = {static_cast<float>(Insets.Left), static_cast<float>(Insets.Bottom), w > 0 ? w : 0, h > 0 ? h : 0};
  }
};

}  // namespace engine
