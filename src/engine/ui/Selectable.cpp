// Interactable state and the colour tint of the controls' target graphics.
#include "engine/ui/Selectable.h"

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Keeps a control's pressed flag and turns it, together with the interactable state, into a tint
// on the target graphic. Pointer events only change the flag; the colour is chosen in OnUiLayout,
// which runs once on enabling and then in each layout pass while the control is registered with
// the UiSystem. A copy takes over the settings but starts unpressed and unregistered.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      Interactable(o.Interactable),
      TargetGraphic(o.TargetGraphic),
      NormalColor(o.NormalColor),
      PressedColor(o.PressedColor),
      DisabledColor(o.DisabledColor) {}

bool Selectable::IsInteractable() const {
  return Interactable && IsActiveAndEnabled() && GroupStateOf(*GetGameObject()).Interactable;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) _Pressed = true;
}

void Selectable::OnPointerUp(PointerEventData&) { _Pressed = false; }

void Selectable::OnUiLayout() {
  // A control that loses interaction while held drops its press, so it does not look pressed again
  // once interaction returns.
  if (!IsInteractable()) _Pressed = false;
  Graphic* g = TargetGraphic.Get();
  if (!g) return;
  g->SetTint(!IsInteractable() ? DisabledColor : _Pressed ? PressedColor : NormalColor);
}

void Selectable::Awake() {
  if (!TargetGraphic) TargetGraphic = GetGameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  Runtime::Current().Service<UiSystem>().AddLayoutClient(this);
  OnUiLayout();
}

void Selectable::OnDisable() {
  _Pressed = false;
  // No layout pass reaches the control after this, so the normal colour has to be put back here.
  if (Graphic* g = TargetGraphic.Get()) g->SetTint(NormalColor);
  if (auto* ui = Runtime::Current().FindService<UiSystem>()) ui->RemoveLayoutClient(this);
}

void Selectable::ReadSelectableFields(const nlohmann::json& j, LayoutContext& context) {
  Interactable = fields::Bool(j, "interactable", Interactable);
  context.ReadRef(j, "target", TargetGraphic);
  NormalColor = fields::ColorValue(j, "normalColor", NormalColor);
  PressedColor = fields::ColorValue(j, "pressedColor", PressedColor);
  DisabledColor = fields::ColorValue(j, "disabledColor", DisabledColor);
}

}  // namespace engine
