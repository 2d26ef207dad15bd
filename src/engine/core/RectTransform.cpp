// Layout maths of the rect transform; matrices are cached per layout epoch so a draw or hit walk
// over an unchanged tree computes each matrix once.
#include "engine/core/RectTransform.h"

#include "engine/core/Object.h"

namespace engine {

// Leaves the owner and the cache fields alone; the `Touch` at the end makes matrices cached from
// the old values stale.
void RectTransform::CopyValuesFrom(const RectTransform& o) {
  _AnchorMin = o._AnchorMin;
  _AnchorMax = o._AnchorMax;
  _Pivot = o._Pivot;
  _AnchoredPosition = o._AnchoredPosition;
  _SizeDelta = o._SizeDelta;
  _LocalZ = o._LocalZ;
  _Rotation = o._Rotation;
  _LocalScale = o._LocalScale;
  Touch();
}

RectTransform* RectTransform::Parent() const {
  GameObject* p = _Owner ? _Owner->Parent() : nullptr;
  return p ? &p->Transform() : nullptr;
}

Vec2 RectTransform::Size() const {
  // Called for its side effect: `WorldMatrix` refills `_SizeCache` together with the matrix, so
  // one epoch check covers both.
  if (_CacheEpoch != _Epoch) WorldMatrix();
  return _SizeCache;
}

void RectTransform::SetSize(Vec2 size) {
  RectTransform* p = Parent();
  Vec2 parentSize = p ? p->Size() : Vec2{};
  // Inverts the formula behind `Size`: with anchors 0 to 1 across a parent 200 wide, a width of
  // 150 stores a delta of -50.
  SetSizeDelta(size - (_AnchorMax - _AnchorMin).Scale(parentSize));
}

Rect RectTransform::LocalRect() const {
  Vec2 s = Size();
  return {-_Pivot.X * s.X, -_Pivot.Y * s.Y, s.X, s.Y};
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = Parent();
  if (!p) return {};
  Vec2 ps = p->Size();
  Vec2 parentMin = -p->_Pivot.Scale(ps);
  // With a parent 200 wide and pivot 0.5, `parentMin` is -100; anchors 0 and 1 with own pivot 0.25
  // then give -100 + 50 = -50.
  return parentMin + LerpPerAxis(_AnchorMin, _AnchorMax, _Pivot).Scale(ps);
}

Vec2 RectTransform::LocalPosition() const { return AnchorReference() + _AnchoredPosition; }

void RectTransform::SetLocalPosition(Vec2 p) { SetAnchoredPosition(p - AnchorReference()); }

Mat3 RectTransform::LocalMatrix() const { return Mat3::Trs(LocalPosition(), _Rotation, _LocalScale); }

Mat3 RectTransform::WorldMatrix() const {
  // The epoch is shared by all transforms, so a change to any of them makes this one recompute
  // too.
  if (_CacheEpoch == _Epoch) return _WorldCache;
  RectTransform* p = Parent();
  Vec2 parentSize = p ? p->Size() : Vec2{};
  _SizeCache = (_AnchorMax - _AnchorMin).Scale(parentSize) + _SizeDelta;
  Mat3 local = LocalMatrix();
  _WorldCache = p ? p->WorldMatrix() * local : local;
  _CacheEpoch = _Epoch;
  return _WorldCache;
}

void RectTransform::SetPosition(Vec2 world) {
  RectTransform* p = Parent();
  // A root has no parent space, and its anchor reference is zero, so the world point becomes its
  // anchored position.
  Vec2 local = p ? p->WorldMatrix().Inverse().Apply(world) : world;
  SetLocalPosition(local);
}

float RectTransform::WorldZ() const {
  float z = _LocalZ;
  // Adds plain offsets; the rotation and scale of ancestors play no part.
  for (RectTransform* p = Parent(); p; p = p->Parent()) z += p->_LocalZ;
  return z;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Rect r = LocalRect();
  Mat3 m = WorldMatrix();
  out[0] = m.Apply({r.X, r.Y});
  out[1] = m.Apply({r.X, r.Y + r.H});
  out[2] = m.Apply({r.X + r.W, r.Y + r.H});
  out[3] = m.Apply({r.X + r.W, r.Y});
}

}  // namespace engine
