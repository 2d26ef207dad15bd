// A toggle (on/off with a checkmark graphic) and the exclusive group: switching one on switches
// the others off first, so the one switched off reports before the one switched on.
#pragma once
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class ToggleGroup;

class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
 public:
  Ref<Graphic> Checkmark;  // shown (enabled) while on
  Signal<bool> OnValueChanged;

  bool IsOn() const { return _IsOn; }
  // Changes the value and reports the change; a group that allows no switch-off keeps its last
  // toggle on (no change, no report).
  void SetIsOn(bool on) { Set(on, true); }
  // The same without reporting (the group still switches the others off, silently).
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* Group() const { return _Group.Get(); }
  // Joins `group` (null: none), leaving the previous one.
  void SetGroup(ToggleGroup* group);

  // Flips the value when interactable.
  void OnPointerClick(PointerEventData& data) override;
  void RemapRefs(const RefRemapper& remap) override;
  // Fields: the button's, plus "isOn", "group" (path to the ToggleGroup), "graphic" (the checkmark).
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheckmark();
  bool _IsOn = false;
  Ref<ToggleGroup> _Group;
};

class ToggleGroup : public ComponentOf<ToggleGroup> {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : ComponentOf(o), AllowSwitchOff(o.AllowSwitchOff) {}
  bool AllowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The enabled members that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  // Switches every member off (also where switching off is not allowed).
  void SetAllTogglesOff(bool notify = true);

  // Field: "allowSwitchOff".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void Start() override;

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  // Switches every member but `on` off.
  void NotifyToggleOn(Toggle& on, bool notify);
  std::vector<Ref<Toggle>> _Toggles;
};

}  // namespace engine
