// A scroll view: dragging moves its content inside the viewport (which clips it through a RectMask2D
// of the layout), with an elastic pull back past the ends, inertia after a release, per axis.
#pragma once
#include "engine/ui/EventSystem.h"
#include "engine/ui/Signal.h"

namespace engine {

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> Content;
  Ref<RectTransform> Viewport;  // null: the scroll view's own rect
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  float Elasticity = 0.1f;        // seconds the pull back takes, roughly
  bool Inertia = true;
  float DecelerationRate = 0.135f;  // velocity kept after one second
  // Reports the normalized position whenever the content moved.
  Signal<Vec2> OnValueChanged;

  // The viewport rect in its own local space, and the content's bounds in that space (content smaller
  // than the view counts as filling it, grown about the content's pivot).
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  // 0 = left / bottom end, 1 = right / top end, per axis.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  void SetVerticalNormalizedPosition(float y);
  void SetHorizontalNormalizedPosition(float x);
  // Moves the content (only along the enabled axes) and reports when it moved.
  void SetContentAnchoredPosition(Vec2 position);
  Vec2 Velocity() const { return _Velocity; }
  void SetVelocity(Vec2 v) { _Velocity = v; }
  void StopMovement() { _Velocity = {}; }
  bool IsDragging() const { return _Dragging; }
  // The rect the content scrolls in: the viewport, else the scroll view itself.
  const RectTransform& ViewRect() const { return Viewport ? *Viewport.Get() : Transform(); }

  void OnInitializePotentialDrag(PointerEventData& data) override { _Velocity = {}; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override { _Dragging = false; }
  void RemapRefs(const RefRemapper& remap) override;
  // Fields: "content", "viewport" (paths), "horizontal", "vertical", "movementType" ("Unrestricted",
  // "Elastic", "Clamped"), "elasticity", "inertia", "decelerationRate".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

  // How far the content must move (in view space) to sit within the view after moving by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  // The stretch shown for pulling `overStretching` past an end of a view `viewSize` long.
  static float RubberDelta(float overStretching, float viewSize);
  // One step of a critically damped spring towards `target` (velocity carried in `velocity`).
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void SetNormalized(int axis, float value);
  Vec2 _PointerStart, _ContentStart, _Velocity, _PrevPosition;
  bool _Dragging = false;
};

}  // namespace engine
