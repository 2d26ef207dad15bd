// The slider's value, its fill and handle, and setting it from the pointer.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/assets/LayoutContext.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Slider::Set(float value, bool notify) {
  float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (v == _Value) return;
  _Value = v;
  UpdateVisuals();
  if (notify) OnValueChanged.Invoke(_Value);
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = FillRect.Get()) fill->SetAnchors({0, 0}, {_Value, 1});
  if (RectTransform* handle = HandleRect.Get()) handle->SetAnchors({_Value, 0}, {_Value, 1});
}

void Slider::SetFromPointer(Vec2 screen) {
  // The track is the area the fill (or handle) moves in: its parent, else the slider itself.
  RectTransform* moving = FillRect ? FillRect.Get() : HandleRect.Get();
  const RectTransform* track = moving && moving->Parent() ? moving->Parent() : &Transform();
  Rect r = track->LocalRect();
  if (r.W <= 0) return;
  SetValue((ScreenToLocal(*track, screen).X - r.X) / r.W);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) SetFromPointer(data.Position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) SetFromPointer(data.Position);
}

void Slider::RemapRefs(const RefRemapper& remap) {
  Selectable::RemapRefs(remap);
  remap(FillRect);
  remap(HandleRect);
}

void Slider::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  ReadSelectableFields(j, context);
  _Value = std::clamp(fields::Float(j, "value", _Value), 0.0f, 1.0f);
  context.ReadRef(j, "fillRect", FillRect);
  context.ReadRef(j, "handleRect", HandleRect);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

}  // namespace engine
