// The safe-area rule.
#include "framework/layout/SafeAreaAdapter.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

void SafeAreaAdapter::Adapt(engine::RectTransform& rectTransform, const engine::Screen& screen, float scaleFactor) {
  if (screen.Height < screen.Width) return;
  // The band above the safe area. Half the height difference, the older rule, is the same for a safe
  // area centred between equal bands, but leaves half a top-only notch (the common phone) over the
  // content.
  float inset = static_cast<float>(screen.Height) - (screen.SafeArea.Y + screen.SafeArea.H);
  if (inset <= 0) return;
  if (scaleFactor <= 0) scaleFactor = 1;
  // The band is measured in pixels; the rect lives in canvas units.
  float drop = inset / scaleFactor;
  // Lowering only the top edge: the height shrinks by `drop` and the pivot follows its share of it.
  engine::Vec2 size = rectTransform.SizeDelta();
  engine::Vec2 pos = rectTransform.AnchoredPosition();
  float pivotY = rectTransform.Pivot().Y;
  rectTransform.SetSizeDelta({size.X, size.Y - drop});
  rectTransform.SetAnchoredPosition({pos.X, pos.Y - drop * pivotY});
}

void SafeAreaAdapter::Adapt(engine::RectTransform& rectTransform) {
  float scale = 1;
  if (engine::GameObject* o = rectTransform.GetGameObject())
    if (engine::Canvas* canvas = engine::CanvasOf(*o)) scale = canvas->ScaleFactor();
  Adapt(rectTransform, engine::Runtime::Current().Service<engine::Screen>(), scale);
}

void SafeAreaAdapter::OnEnable() {
  if (_Adapted || _Listening) return;
  engine::Runtime::Current().Service<engine::UiSystem>().AddLayoutClient(this);
  _Listening = true;
}

void SafeAreaAdapter::OnDisable() {
  if (!_Listening) return;
  engine::Runtime::Current().Service<engine::UiSystem>().RemoveLayoutClient(this);
  _Listening = false;
}

void SafeAreaAdapter::OnDestroy() { OnDisable(); }

void SafeAreaAdapter::OnUiLayout() {
  if (_Adapted) return;
  _Adapted = true;
  Adapt(Transform());
  OnDisable();
}
