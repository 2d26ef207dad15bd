// The settings dialog: the switches show and write the three stored settings.
#include "game/panels/SettingsPanel.h"

#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Toggle.h"
#include "framework/audio/Audio.h"
#include "framework/audio/SoundDef.h"
#include "framework/controls/XButton.h"
#include "game/data/Data.h"
#include "game/panels/Opening.h"

namespace {

// A switch shows "on" for a setting stored as muted or switched off = false.
void Bind(engine::Toggle* toggle, bool storedOff, void (*store)(bool off)) {
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(!storedOff);
  toggle->OnValueChanged.AddListener([store](bool on) {
    store(!on);
    // After the sound switch, so switching sounds on is heard and switching them off is not.
    if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::ClickSound);
  });
}

}  // namespace

void SettingsPanel::OnInit() {
  BasePanel::OnInit();
  GrowIn(GetFObject("F_Frame"), OpenDuration);
  _MusicToggle = GetFObject<engine::Toggle>("F_MusicToggle");
  _SoundToggle = GetFObject<engine::Toggle>("F_SoundToggle");
  _ShakeToggle = GetFObject<engine::Toggle>("F_ShakeToggle");
  Bind(_MusicToggle, Data::BMusicMute(), &Data::SetBMusicMute);
  Bind(_SoundToggle, Data::BSoundMute(), &Data::SetBSoundMute);
  Bind(_ShakeToggle, Data::BShake(), &Data::SetBShake);
  Bind(GetFObject<engine::Toggle>("F_SkipFightToggle"), !Data::BSkipFight(),
       [](bool off) { Data::SetBSkipFight(!off); });
  for (int32_t speed : {1, 2, 4}) {
    auto* tab = GetFObject<engine::Toggle>("F_Speed" + std::to_string(speed));
    if (!tab) continue;
    // The group switches the other tabs off.
    if (Data::GameSpeed() == speed) tab->SetIsOnWithoutNotify(true);
    // The old tab reports its switch-off too; only the tab switched on speaks.
    tab->OnValueChanged.AddListener([speed](bool on) {
      if (!on) return;
      Data::SetGameSpeed(speed);
      if (Audio* audio = Audio::Instance()) audio->PlaySound(SoundDef::ClickSound);
    });
  }
  if (auto* close = GetFObject<XButton>("F_CloseBtn")) close->ClickEvent = [this] { CloseSelf(); };
}
