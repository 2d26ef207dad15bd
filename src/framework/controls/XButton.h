// The game's button: the toolkit button plus a click sound on every click, a minimum interval between
// accepted clicks on real time, a caption text, and one click action that screens assign.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class XButton : public engine::ComponentOf<XButton, engine::Button> {
 public:
  // Seconds that must pass after an accepted click before the next is accepted.
  float ClickInterval = 0.3f;
  // The caption; screens write option texts into it.
  engine::Ref<engine::Text> Text;
  // The action of an accepted click; assigning replaces the previous one.
  std::function<void()> ClickEvent;
  // Played on every click, accepted or not; empty plays nothing.
  std::string ClickSound = "Sound/Click";

  XButton() = default;
  // A copy takes the settings; its action is assigned anew by its screen.
  XButton(const XButton& other)
      : ComponentOf(other), ClickInterval(other.ClickInterval), Text(other.Text), ClickSound(other.ClickSound) {}

  // What a toolkit click does: the sound, then the action unless within the interval of the last
  // accepted click (real time since start; the first interval after start counts as within).
  void OnClickHandle();

  // Fields: the button's, plus "clickInterval", "text" (path to the caption's Text), "clickSound".
  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;
  void RemapRefs(const engine::RefRemapper& remap) override;

 protected:
  void Awake() override;

 private:
  float _LastClickTime = 0;
};
