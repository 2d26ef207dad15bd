// Scroll view movement: drag with rubber-banding past the ends, elastic return, inertia and clamping,
// all computed in the viewport's local space.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Moves the content inside the viewport, both under the pointer and by itself afterwards.
// ContentBounds and CalculateOffset are the base: they measure the content in view space and give
// the correction that would bring it back within its ends. OnDrag applies that correction at once,
// softened when elastic, while Update eases it out, carries on the inertia and measures the drag
// speed that a later glide starts from. Moves go through SetContentAnchoredPosition, which
// respects locked axes and tells listeners.
float& At(Vec2& v, int axis) { return axis == 0 ? v.X : v.Y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.X : v.Y; }

}  // namespace

Rect ScrollRect::ViewBounds() const { return ViewRect().LocalRect(); }

// Uses the bounding box of the transformed corners, so the content's scale is included. Without
// content the rect is empty.
Rect ScrollRect::ContentBounds() const {
  const RectTransform* content = Content.Get();
  if (!content) return {};
  Mat3 toView = ViewRect().WorldMatrix().Inverse() * content->WorldMatrix();
  Rect r = content->LocalRect();
  Vec2 corners[4] = {{r.X, r.Y}, {r.X + r.W, r.Y}, {r.X, r.Y + r.H}, {r.X + r.W, r.Y + r.H}};
  Vec2 lo = toView.Apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    Vec2 p = toView.Apply(c);
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
  }
  // Scrolling is only possible when the content is larger than the view; smaller content counts as
  // filling the view, grown away from its pivot, so it rests at the end its pivot names.
  Rect view = ViewBounds();
  Vec2 size = hi - lo, center = (lo + hi) * 0.5f, pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view.Size(), axis) - At(size, axis);
    if (excess > 0) {
      // View height 100, content height 40 and pivot 1 leave an excess of 60: the centre drops by
      // 30 and the height becomes 100, so the top edge stays where it was.
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(view.Size(), axis);
    }
  }
  return {center.X - size.X / 2, center.Y - size.Y / 2, size.X, size.Y};
}

// Returns the shift that would bring the content back to its end after moving by `delta`, or zero
// while it still covers the view. Locked axes and unrestricted movement give zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (Movement == MovementType::Unrestricted || !Content) return offset;
  Rect view = ViewBounds(), content = ContentBounds();
  Vec2 min = content.Min() + delta, max = content.Max() + delta;
  if (Horizontal) {
    // With the view from 0 to 100 and the content's left edge at 20 the correction is -20. The
    // small tolerance keeps rounding errors from starting a correction.
    float minOffset = view.X - min.X, maxOffset = view.Max().X - max.X;
    if (minOffset < -0.001f) offset.X = minOffset;
    else if (maxOffset > 0.001f) offset.X = maxOffset;
  }
  if (Vertical) {
    // Top first: content shorter than the view rests against the top.
    float minOffset = view.Y - min.Y, maxOffset = view.Max().Y - max.Y;
    if (maxOffset > 0.001f) offset.Y = maxOffset;
    else if (minOffset < -0.001f) offset.Y = minOffset;
  }
  return offset;
}

// Grows ever more slowly and stays below the view size: 100 past the end of a view of 100 shows as
// about 35.5. The sign follows the input.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Eases towards the target like a critically damped spring. `velocity` is both input and output,
// so the caller must keep it between frames for the motion to stay smooth.
float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A cheap approximation of e to the power of -x that stays between 0 and 1 for positive steps.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

// Gives 0 at the left or bottom end and 1 at the right or top. With a view of 100 from 0 and
// content of 300 starting at -50, the result is 50 / 200 = 0.25.
Vec2 ScrollRect::NormalizedPosition() const {
  Rect view = ViewBounds(), content = ContentBounds();
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    // Nothing is hidden here, so dividing would be meaningless; the result is just one end or the
    // other.
    if (hidden <= 0.001f) At(out, axis) = At(view.Min(), axis) > At(content.Min(), axis) ? 1.0f : 0.0f;
    else At(out, axis) = (At(view.Min(), axis) - At(content.Min(), axis)) / hidden;
  }
  return out;
}

// The reverse of NormalizedPosition: 0.25 with 200 hidden wants the content's lower edge 50 before
// the view's. Values outside 0 to 1 are not clamped.
void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* content = Content.Get();
  if (!content) return;
  Rect view = ViewBounds(), bounds = ContentBounds();
  float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
  float wantedMin = At(view.Min(), axis) - value * hidden;
  Vec2 pos = content->AnchoredPosition();
  At(pos, axis) += wantedMin - At(bounds.Min(), axis);
  // Clears the speed so that a running glide does not carry the content away from the requested
  // place.
  At(_Velocity, axis) = 0;
  SetContentAnchoredPosition(pos);
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalized(0, position.X);
  SetNormalized(1, position.Y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

// A locked axis keeps its present value whatever is asked for. Listeners are called only after a
// real move, and read the new position.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* content = Content.Get();
  if (!content) return;
  Vec2 current = content->AnchoredPosition();
  if (!Horizontal) position.X = current.X;
  if (!Vertical) position.Y = current.Y;
  if (position == current) return;
  content->SetAnchoredPosition(position);
  OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !Content) return;
  // Both starting points are kept and each drag event is measured from them, so small errors do
  // not add up over a long drag.
  _PointerStart = ScreenToLocal(ViewRect(), data.Position);
  _ContentStart = Content->AnchoredPosition();
  _Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* content = Content.Get();
  if (!_Dragging || !content || !IsActiveAndEnabled()) return;
  Vec2 pointerDelta = ScreenToLocal(ViewRect(), data.Position) - _PointerStart;
  Vec2 position = _ContentStart + pointerDelta;
  // Past an end the content follows the pointer less and less (elastic) or not at all (clamped).
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  // The offset first puts the content exactly at its end, then elastic movement gives part of the
  // pull back: 100 too far in a view of 100 returns to the end and then goes about 35.5 past it.
  position += offset;
  if (Movement == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().Size();
    for (int axis = 0; axis < 2; ++axis)
      if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::Update() {
  RectTransform* content = Content.Get();
  // Unscaled time keeps scrolling independent of the game's time scale.
  float dt = static_cast<float>(Runtime::Current().GetClock().UnscaledDeltaTime());
  if (!content || dt <= 0) return;
  Vec2 offset = CalculateOffset({});
  const bool gliding = !_Dragging && (!(offset == Vec2{}) || !(_Velocity == Vec2{}));
  // A glide moves on its own; a held drag must see its speed fall while the finger rests.
  if (gliding || _Dragging) Runtime::Current().RequestFrame();
  if (gliding) {
    Vec2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (Movement == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(_Velocity, axis);
        float now = At(position, axis);
        // The target is the present position plus the remaining correction, worked out afresh each
        // frame.
        At(position, axis) = SmoothDamp(now, now + At(offset, axis), speed, Elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(_Velocity, axis) = speed;
      } else if (Inertia) {
        // Raising the rate to the power of dt makes the slowdown independent of the frame rate: at
        // a rate of 0.5 the speed halves each second.
        float v = At(_Velocity, axis) * std::pow(DecelerationRate, dt);
        // Speeds below 1 unit per second become zero; otherwise the glide would fade without end
        // and keep requesting frames.
        if (std::fabs(v) < 1) v = 0;
        At(_Velocity, axis) = v;
        At(position, axis) += v * dt;
      } else {
        At(_Velocity, axis) = 0;
      }
    }
    // Applied after the step, so a fast glide stops at the end instead of passing it.
    if (Movement == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (_Dragging && Inertia) {
    Vec2 moved = (content->AnchoredPosition() - _PrevPosition) / dt;
    // Blends in the measured speed to even out jitter: a frame of 0.02 s counts for 20 percent,
    // one of 0.1 s or more replaces the old value.
    _Velocity = Lerp(_Velocity, moved, std::min(1.0f, dt * 10));
  }
  // Stored in frames without a drag too, so the first frame of a drag compares against a recent
  // position.
  _PrevPosition = content->AnchoredPosition();
}

// Drops the drag and the speed, so the view is at rest when it is enabled again.
void ScrollRect::OnDisable() {
  _Dragging = false;
  _Velocity = {};
}

void ScrollRect::RemapRefs(const RefRemapper& remap) {
  remap(Content);
  remap(Viewport);
}

void ScrollRect::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  context.ReadRef(j, "content", Content);
  context.ReadRef(j, "viewport", Viewport);
  Horizontal = fields::Bool(j, "horizontal", Horizontal);
  Vertical = fields::Bool(j, "vertical", Vertical);
  // A missing type means elastic, whatever was set before, while the other settings fall back to
  // their present values. An unknown name is an error.
  std::string type = fields::String(j, "movementType", "Elastic");
  if (type == "Elastic") Movement = MovementType::Elastic;
  else if (type == "Clamped") Movement = MovementType::Clamped;
  else if (type == "Unrestricted") Movement = MovementType::Unrestricted;
  else throw LayoutError("field \"movementType\": unknown value \"" + type + "\"");
  Elasticity = fields::Float(j, "elasticity", Elasticity);
  Inertia = fields::Bool(j, "inertia", Inertia);
  DecelerationRate = fields::Float(j, "decelerationRate", DecelerationRate);
}

}  // namespace engine
