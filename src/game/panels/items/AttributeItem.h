// One numeric value of the player on the main screen (comprehension, fighting power, luck, jade,
// lifespan, attack...): shows it, and when it changes pulses and floats the signed difference.
#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}
class FUniversalPanel;

class AttributeItem : public engine::ComponentOf<AttributeItem> {
 public:
  AttributeItem() = default;
  // A copy is a new, unbound widget: SetInfo binds it to its own elements, never the original's.
  AttributeItem(const AttributeItem& other) : ComponentOf(other) {}

  // The element index of the list item this widget sits on.
  FUniversalPanel* fp = nullptr;
  // The item id whose value is shown, and the value shown now.
  int32_t Type = 0;
  int32_t CurValue = 0;

  // Binds "S_Value" and "S_Change" of `index`, remembers the change text's anchored height and shows
  // the current value of item `type` at once (no animation). A null index binds nothing.
  void SetInfo(int32_t type, FUniversalPanel* index);
  // The player's current value of Type (PlayerManager.GetValue).
  int32_t GetValue() const;
  // ChangeValue(GetValue()).
  void RefreshValue();
  // Animates to `value`: a scale pulse of the item and the floating difference; the same value does
  // nothing at all.
  void ChangeValue(int32_t value);

 private:
  engine::Ref<engine::Text> _ValueTxt, _ChangeTxt;
  engine::TweenRef _ChangeSeq;
  engine::TweenRef _Pulse;
  float _StartY = 0;
};
