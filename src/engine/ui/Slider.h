// A slider: a value in 0..1 shown by a fill rect (and an optional handle) growing left to right;
// pressing or dragging on it sets the value from the pointer while it is interactable.
#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class Slider : public ComponentOf<Slider, Selectable>, public IDragHandler {
 public:
  Ref<RectTransform> FillRect;
  Ref<RectTransform> HandleRect;
  Signal<float> OnValueChanged;

  float Value() const { return _Value; }
  // Clamps to 0..1, updates the fill and reports when the value changed.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void RemapRefs(const RefRemapper& remap) override;
  // Fields: the button's, plus "value", "fillRect", "handleRect" (paths).
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);
  float _Value = 0;
};

}  // namespace engine
