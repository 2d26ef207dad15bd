// The game's button click.
#include "framework/controls/XButton.h"

#include "engine/assets/LayoutContext.h"
#include "engine/core/Time.h"
#include "framework/audio/Audio.h"

void XButton::Awake() {
  Button::Awake();
  OnClick.AddListener([this] { OnClickHandle(); });
}

void XButton::OnClickHandle() {
  if (!ClickSound.empty())
    if (Audio* audio = Audio::Instance()) audio->PlaySound(ClickSound);
  if (!ClickEvent) return;
  float now = static_cast<float>(engine::Time::RealTime());
  if (now < _LastClickTime + ClickInterval) return;
  _LastClickTime = now;
  // A copy: the action may assign a new one, or close the screen that owns this button.
  std::function<void()> action = ClickEvent;
  action();
}

void XButton::Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) {
  Button::Deserialize(fields, context);
  ClickInterval = engine::fields::Float(fields, "clickInterval", ClickInterval);
  ClickSound = engine::fields::String(fields, "clickSound", ClickSound);
  context.ReadRef(fields, "text", Text);
}

void XButton::RemapRefs(const engine::RefRemapper& remap) {
  Button::RemapRefs(remap);
  remap(Text);
}
