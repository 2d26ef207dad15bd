// The settings dialog: the switches show and write the three stored settings.
#include "game/panels/SettingsPanel.h"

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
  if (auto* close = GetFObject<XButton>("F_CloseBtn")) close->ClickEvent = [this] { CloseSelf(); };
}
