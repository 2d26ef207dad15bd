// Keeps a screen's content out of the display's unsafe band (notch, rounded corners) by lowering the
// top edge of its rectangle.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"

namespace engine {
struct Screen;
}

class SafeAreaAdapter : public engine::ComponentOf<SafeAreaAdapter>, public engine::ILayoutClient {
 public:
  // On a portrait screen (height ≥ width) moves `rectTransform`'s top edge down by the band above the
  // safe area (screen height − safe-area top), in screen pixels turned into the rect's canvas units;
  // its other edges stay. Landscape screens are left alone (the game is portrait only).
  static void Adapt(engine::RectTransform& rectTransform);
  // The same against an explicit screen and canvas scale factor (canvas units per pixel = 1 / scale).
  static void Adapt(engine::RectTransform& rectTransform, const engine::Screen& screen, float scaleFactor);

 SafeAreaAdapter() = default;
  // A copy adapts its own rectangle anew.
  SafeAreaAdapter(const SafeAreaAdapter& other) : ComponentOf(other) {}

  // Adapts its own rectangle once, in the layout step of the frame it first becomes active in: a
  // screen opened during a frame is drawn at the end of that frame, before any Start would run.
  void OnUiLayout() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool _Adapted = false;
  bool _Listening = false;
};
