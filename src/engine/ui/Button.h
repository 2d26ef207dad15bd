// A button: runs its click listeners on a click while it and its groups are interactable and active.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  Signal<> OnClick;

  // Runs the click listeners when interactable; returns whether they ran.
  bool Press();
  void OnPointerClick(PointerEventData& data) override { Press(); }

  // Fields: "interactable", "target" (path to the tinted graphic), "normalColor", "pressedColor",
  // "disabledColor".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override {
    ReadSelectableFields(fields, context);
  }
};

}  // namespace engine
