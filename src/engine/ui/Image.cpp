// Drawing pictures and plain colour rects.
#include "engine/ui/Image.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"

namespace engine {

// The larger ratio decides which side shrinks: a 200x100 picture in a 100x100 rect (2 > 1) keeps W
// = 100 and gets H = 50. An empty picture or rect returns unchanged, which also keeps the
// divisions off zero.
Rect Image::FitAspect(const Rect& rect, Vec2 size, Vec2 pivot) {
  if (size.X <= 0 || size.Y <= 0 || rect.W <= 0 || rect.H <= 0) return rect;
  float pictureRatio = size.X / size.Y, rectRatio = rect.W / rect.H;
  Rect r = rect;
  if (pictureRatio > rectRatio) {
    r.H = rect.W / pictureRatio;
    // The pivot shares out the spare height: with 50 spare, pivot 0.5 shifts Y by 25 and pivot 0
    // leaves it.
    r.Y += (rect.H - r.H) * pivot.Y;
  } else {
    r.W = rect.H * pictureRatio;
    r.X += (rect.W - r.W) * pivot.X;
  }
  return r;
}

void Image::SetNativeSize() {
  if (_Sprite) Transform().SetSize(_Sprite->Size());
}

void Image::Draw(DrawContext& ctx, float alpha) {
  Color color = DrawColor(alpha);
  if (color.A <= 0) return;
  const RectTransform& rt = Transform();
  Rect local = rt.LocalRect();
  Mat3 world = rt.WorldMatrix();
  if (_Sprite && _Sprite->Tex) {
    // Slicing wins over the aspect, so a sliced sprite fills the whole rect. Only the drawn rect
    // shrinks; the transform keeps its size.
    if (PreserveAspect && !Sliced) local = FitAspect(local, _Sprite->Size(), rt.Pivot());
    ctx.DrawSprite(*_Sprite, world, local, color, Sliced, _Sprite->PixelsPerUnit);
  } else {
    ctx.DrawQuad(nullptr, world, local, {0, 0, 1, 1}, color);
  }
}

void Image::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  std::string sprite = fields::String(j, "sprite", "");
  // An empty name keeps the sprite already set.
  if (!sprite.empty()) _Sprite = context.Assets().LoadSprite(sprite);  // missing: logged, plain colour
  _Color = fields::ColorValue(j, "color", _Color);
  Sliced = fields::Bool(j, "sliced", Sliced);
  PreserveAspect = fields::Bool(j, "preserveAspect", PreserveAspect);
  RaycastTarget = fields::Bool(j, "raycastTarget", RaycastTarget);
}

void HitTest::Deserialize(const nlohmann::json& j, LayoutContext&) {
  RaycastTarget = fields::Bool(j, "raycastTarget", RaycastTarget);
}

}  // namespace engine
