// Toggles and the exclusive toggle group.
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/assets/LayoutContext.h"

namespace engine {

// ------------------------------------------------------------------------------------------ Toggle

void Toggle::Set(bool on, bool notify) {
  // Besides saving work, this ends the calls between Set and NotifyToggleOn: members that are
  // already off return at once.
  if (_IsOn == on) return;
  ToggleGroup* group = _Group.Get();
  bool grouped = group && group->IsActiveAndEnabled() && IsActiveAndEnabled();
  if (grouped && !on && !group->AllowSwitchOff) {
    bool otherOn = false;
    for (Toggle* t : group->ActiveToggles()) otherOn = otherOn || t != this;
    if (!otherOn) return;  // the group keeps one toggle on
  }
  // The value must change before the group is told. When B goes on while A is on, A's own
  // Set(false) looks for another toggle that is on; it finds B and may switch off. Were B still
  // off, A would refuse and both would end up on.
  _IsOn = on;
  // The others switch off (and report) before this one reports.
  if (grouped && on) group->NotifyToggleOn(*this, notify);
  ShowCheckmark();
  if (notify) OnValueChanged.Invoke(_IsOn);
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = Checkmark.Get()) g->SetEnabled(_IsOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (_Group.Get() == group) return;
  if (ToggleGroup* old = _Group.Get()) old->Unregister(*this);
  _Group = group;
  // A disabled toggle only remembers the group; OnEnable registers it later.
  if (group && IsActiveAndEnabled()) group->Register(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_IsOn);
}

void Toggle::RemapRefs(const RefRemapper& remap) {
  Selectable::RemapRefs(remap);
  remap(Checkmark);
  remap(_Group);
}

void Toggle::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  ReadSelectableFields(j, context);
  // The value is written directly, without telling the group or listeners; OnEnable then registers
  // the toggle and brings the checkmark in line.
  _IsOn = fields::Bool(j, "isOn", _IsOn);
  context.ReadRef(j, "group", _Group);
  context.ReadRef(j, "graphic", Checkmark);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _Group.Get()) g->Register(*this);
  ShowCheckmark();
}

void Toggle::OnDisable() {
  // The toggle keeps its value while it is out of the group, so one that was on takes over again
  // when it is enabled and registers.
  if (ToggleGroup* g = _Group.Get()) g->Unregister(*this);
  Selectable::OnDisable();
}

// ------------------------------------------------------------------------------------- ToggleGroup

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (auto& r : _Toggles)
    if (Toggle* t = r.Get(); t && t->IsOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allow = AllowSwitchOff;
  // The rule is lifted for the loop, since otherwise the last toggle on would refuse to switch
  // off.
  AllowSwitchOff = true;
  // The loop runs over a copy because listeners called by Set may add or remove members.
  for (auto& r : std::vector<Ref<Toggle>>(_Toggles))
    if (Toggle* t = r.Get()) t->Set(false, notify);
  AllowSwitchOff = allow;
}

void ToggleGroup::Deserialize(const nlohmann::json& j, LayoutContext&) {
  AllowSwitchOff = fields::Bool(j, "allowSwitchOff", AllowSwitchOff);
}

void ToggleGroup::Start() {
  // A group that allows no switch-off starts with exactly one toggle on.
  auto on = ActiveToggles();
  if (on.empty() && !AllowSwitchOff) {
    for (auto& r : _Toggles)
      if (Toggle* t = r.Get()) { t->SetIsOn(true); break; }
  } else if (on.size() > 1) {
    // The toggle that joined first stays on, and the others switch off and report.
    NotifyToggleOn(*on.front(), true);
  }
}

void ToggleGroup::Register(Toggle& t) {
  // References whose toggle is gone are dropped before the newcomer is looked up, and a toggle
  // already listed is not added twice.
  std::erase_if(_Toggles, [](const Ref<Toggle>& r) { return !r; });
  if (std::none_of(_Toggles.begin(), _Toggles.end(), [&](const Ref<Toggle>& r) { return r.Get() == &t; }))
    _Toggles.emplace_back(&t);
  // A newcomer that is on wins over the ones already on.
  if (t.IsOn() && IsActiveAndEnabled()) NotifyToggleOn(t, true);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(_Toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  // A copy again, for the same reason as in SetAllTogglesOff. The switched-off toggles do not call
  // back into this method, since Set only does so when switching on.
  for (auto& r : std::vector<Ref<Toggle>>(_Toggles))
    if (Toggle* t = r.Get(); t && t != &on) t->Set(false, notify);
}

}  // namespace engine
