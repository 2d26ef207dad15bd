// The attribute widget: value text, scale pulse and the floating difference that rises and fades.
#include "game/panels/items/AttributeItem.h"

#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "framework/ui/FUniversalPanel.h"
#include "game/manager/PlayerManager.h"

namespace {
constexpr float PulseDuration = 0.5f;
constexpr float PulseStrength = 0.8f;
constexpr float FloatDuration = 1.0f;
// The height the difference floats to, in layout coordinates (absolute, not relative to the start).
constexpr float FloatHeight = 100.0f;
}  // namespace

void AttributeItem::SetInfo(int32_t type, FUniversalPanel* index) {
  Type = type;
  fp = index;
  if (!fp) return;
  _ValueTxt = fp->GetFObject<engine::Text>("S_Value");
  _ChangeTxt = fp->GetFObject<engine::Text>("S_Change");
  if (engine::Text* change = _ChangeTxt.Get()) _StartY = change->GetGameObject()->Transform().AnchoredPosition().Y;
  CurValue = GetValue();
  if (engine::Text* value = _ValueTxt.Get()) value->SetText(std::to_string(CurValue));
}

int32_t AttributeItem::GetValue() const { return PlayerManager::Instance().GetValue(Type); }

void AttributeItem::RefreshValue() { ChangeValue(GetValue()); }

void AttributeItem::ChangeValue(int32_t value) {
  // Differences beyond 32 bits wrap like the rest of the rule arithmetic.
  const int32_t diff = static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(CurValue));
  if (diff == 0) return;
  engine::TweenManager& tweens = engine::Tweens();
  // A pulse still running is stopped at rest first: a shake returns to where it started, so one begun
  // mid-pulse would leave the item out of shape.
  engine::RectTransform& self = GetGameObject()->Transform();
  if (engine::Tween* running = _Pulse.Get()) {
    running->Kill(false);
    self.SetLocalScale({1, 1});
  }
  _Pulse = engine::TweenRef(&tweens.ShakeScale(self, PulseDuration, PulseStrength, 10, 90));
  CurValue = value;
  if (engine::Text* valueTxt = _ValueTxt.Get()) valueTxt->SetText(std::to_string(CurValue));

  // A change still floating stops where it stands; its end step must not hide the new number.
  if (engine::Tween* running = _ChangeSeq.Get()) running->Kill(false);
  _ChangeSeq = {};

  engine::Text* change = _ChangeTxt.Get();
  if (!change) return;
  change->SetText(diff < 0 ? std::to_string(diff) : "+" + std::to_string(diff));
  engine::RectTransform& rt = change->GetGameObject()->Transform();
  rt.SetAnchoredPosition({rt.AnchoredPosition().X, _StartY});
  change->SetAlpha(1);

  engine::Sequence& seq = tweens.NewSequence();
  seq.Append(tweens.AnchorMoveY(rt, FloatHeight, FloatDuration));
  seq.Join(tweens.Fade(*change, 0, FloatDuration));
  engine::Ref<engine::Text> changeRef = _ChangeTxt;
  seq.OnComplete([this, changeRef] {
    _ChangeSeq = {};
    if (engine::Text* t = changeRef.Get()) t->SetAlpha(0);
  });
  seq.SetTarget(this);
  _ChangeSeq = engine::TweenRef(&seq);
}
