// Base of everything that draws in a canvas (pictures, text): a colour, a raycast-target flag and the
// draw hook the canvas walk calls in drawing order.
#pragma once
#include "engine/core/Object.h"
#include "engine/render/DrawContext.h"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return _Color; }
  void SetColor(Color c) { _Color = c; }
  // Alpha only, leaving the tint.
  void SetAlpha(float a) { _Color.A = a; }
  bool RaycastTarget = true;

  // Draws the graphic with `alpha` (the product of its groups) multiplied into its colour.
  virtual void Draw(DrawContext& ctx, float alpha) = 0;
  // True when the screen-space hit at `world` counts (default: inside the rect).
  virtual bool HitTest(Vec2 world) const;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  Color _Color = Color::White();
};

}  // namespace engine
