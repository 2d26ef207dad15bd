// The rect transform every object carries: anchors, pivot, anchored position, size delta, z,
// rotation and scale in canvas units with y up, and the layout maths that turn them into matrices.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class RectTransform final : public Object {
 public:
  explicit RectTransform(GameObject* owner) : _Owner(owner) {}
  RectTransform(const RectTransform&) = delete;
  // Copies the layout values only (used when cloning trees).
  void CopyValuesFrom(const RectTransform& other);

  GameObject* GetGameObject() const { return _Owner; }
  RectTransform* Parent() const;

  Vec2 AnchorMin() const { return _AnchorMin; }
  Vec2 AnchorMax() const { return _AnchorMax; }
  Vec2 Pivot() const { return _Pivot; }
  Vec2 AnchoredPosition() const { return _AnchoredPosition; }
  Vec2 SizeDelta() const { return _SizeDelta; }
  float LocalZ() const { return _LocalZ; }
  float Rotation() const { return _Rotation; }
  Vec2 LocalScale() const { return _LocalScale; }
  void SetAnchorMin(Vec2 v) { _AnchorMin = v; Touch(); }
  void SetAnchorMax(Vec2 v) { _AnchorMax = v; Touch(); }
  void SetAnchors(Vec2 min, Vec2 max) { _AnchorMin = min; _AnchorMax = max; Touch(); }
  void SetPivot(Vec2 v) { _Pivot = v; Touch(); }
  void SetAnchoredPosition(Vec2 v) { _AnchoredPosition = v; Touch(); }
  void SetSizeDelta(Vec2 v) { _SizeDelta = v; Touch(); }
  void SetLocalZ(float z) { _LocalZ = z; Touch(); }
  void SetRotation(float degrees) { _Rotation = degrees; Touch(); }
  void SetLocalScale(Vec2 s) { _LocalScale = s; Touch(); }
  // Sets the size along both axes so the rect measures `size`, whatever the anchors.
  void SetSize(Vec2 size);

  // Own size: (anchorMax − anchorMin) × parent size + sizeDelta.
  Vec2 Size() const;
  // Own rect in own local space, relative to the pivot.
  Rect LocalRect() const;
  // The pivot's position in the parent's local space (anchor reference point + anchored position).
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 p);
  Mat3 LocalMatrix() const;
  Mat3 WorldMatrix() const;
  // The pivot in world (root canvas) units.
  Vec2 Position() const { return WorldMatrix().Apply({0, 0}); }
  // Moves the pivot to a world point by changing the anchored position.
  void SetPosition(Vec2 world);
  // Sum of local z along the parent chain.
  float WorldZ() const;
  // World position of the four corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
  // The world point lies on the rect; never for a rect flattened by a zero scale (its own or an
  // ancestor's), which covers no area.
  bool ContainsWorldPoint(Vec2 world) const {
    Mat3 m = WorldMatrix();
    return !m.IsSingular() && LocalRect().Contains(m.Inverse().Apply(world));
  }
  Vec2 LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }

  // Bumped on every change of any transform: cached matrices are valid while it stays the same.
  static uint64_t LayoutEpoch() { return _Epoch; }
  static void Touch() { ++_Epoch; }

 private:
  friend class GameObject;
  Vec2 AnchorReference() const;

  GameObject* _Owner;
  Vec2 _AnchorMin{0.5f, 0.5f}, _AnchorMax{0.5f, 0.5f}, _Pivot{0.5f, 0.5f};
  Vec2 _AnchoredPosition{0, 0}, _SizeDelta{100, 100};
  float _LocalZ = 0, _Rotation = 0;
  Vec2 _LocalScale{1, 1};

  mutable uint64_t _CacheEpoch = UINT64_MAX;
  mutable Mat3 _WorldCache;
  mutable Vec2 _SizeCache;
  inline static uint64_t _Epoch = 0;
};

}  // namespace engine
