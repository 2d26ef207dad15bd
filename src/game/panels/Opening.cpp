/*
 * Collapses a dialog's frame to zero scale, then tweens it to full size; a null frame is skipped.
 */
#include "game/panels/Opening.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

void GrowIn(engine::GameObject* frame, float duration) {
  if (!frame) return;
  engine::RectTransform& rt = frame->Transform();
  rt.SetLocalScale({0, 0});
  engine::Tweens().Scale(rt, 1.0f, duration).SetEase(engine::Ease::InOutExpo);
}
