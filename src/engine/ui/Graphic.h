// Base of everything that draws in a canvas (pictures, text): a colour, a transition tint that the
// controls set, a raycast-target flag, and the draw hook the canvas walk calls in drawing order.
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
  // Extra colour multiplied in when drawing, owned by controls (pressed, disabled); white by default,
  // so code that sets the colour and a button that tints it never overwrite each other.
  Color GetTint() const { return _Tint; }
  void SetTint(Color c) { _Tint = c; }
  bool RaycastTarget = true;

  // Draws the graphic with `alpha` (the product of its groups) multiplied into its colour.
  virtual void Draw(DrawContext& ctx, float alpha) = 0;
  // True when a hit at the world point counts (default: inside the rect).
  virtual bool Raycast(Vec2 world) const;

  // Where the draw walk last reached this graphic: the frame's serial and the draw context's position.
  struct DrawnAt {
    uint64_t Serial = 0;
    size_t Position = 0;
  };
  DrawnAt Drawn;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  // Colour × tint with the group alpha multiplied in: the vertex colour of a draw.
  Color DrawColor(float alpha) const {
    Color c = _Color * _Tint;
    c.A *= alpha;
    return c;
  }
  Color _Color = Color::White();
  Color _Tint = Color::White();
};

}  // namespace engine
