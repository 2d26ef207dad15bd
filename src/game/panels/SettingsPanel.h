// The settings dialog opened from the menu: switches for music, sound effects, vibration and skipping
// fight playback, and the game speed tabs (×1, ×2, ×4), each bound to its stored setting, so a change
// is kept at once.
#pragma once
#include "framework/ui/BasePanel.h"

namespace engine {
class Toggle;
}

class SettingsPanel : public engine::ComponentOf<SettingsPanel, BasePanel> {
 public:
  // Seconds the frame takes to grow in, as the other dialogs do.
  static constexpr float OpenDuration = 0.4f;

  // Shows the stored settings on the switches (on = music or sounds play, vibration allowed) and
  // binds them and the close button.
  void OnInit() override;

 private:
  engine::Toggle* _MusicToggle = nullptr;
  engine::Toggle* _SoundToggle = nullptr;
  engine::Toggle* _ShakeToggle = nullptr;
};
