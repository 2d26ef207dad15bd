// What the controls share: the interactable switch (their own and their groups'), the target graphic
// and its colour tint for the normal, pressed and disabled states.
#pragma once
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Selectable : public Component, public ILayoutClient, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable = true;
  Ref<Graphic> TargetGraphic;  // null: the graphic on the control's own object, when there is one
  Color NormalColor = Color::White();
  Color PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // True while the control, its object and every group above it allow interaction.
  bool IsInteractable() const;
  // True between a pointer-down on the control and the matching up (or the drag that took the press).
  bool IsPressed() const { return _Pressed; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnUiLayout() override;
  void RemapRefs(const RefRemapper& remap) override { remap(TargetGraphic); }

 protected:
  Selectable() = default;
  Selectable(const Selectable& o);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Reads "interactable", "target", "normalColor", "pressedColor", "disabledColor".
  void ReadSelectableFields(const nlohmann::json& fields, LayoutContext& context);

 private:
  bool _Pressed = false;
};

}  // namespace engine
