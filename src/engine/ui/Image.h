// Pictures: a sprite (stretched, nine-sliced or aspect-preserving) or a plain colour rect, tinted by
// the graphic's colour; and `HitTest`, an invisible graphic that only catches the pointer.
#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
 public:
  // Nine-slice: the sprite's borders keep their size (1 canvas unit per sprite pixel).
  bool Sliced = false;
  // Fits the sprite inside the rect keeping its proportions, placed by the rect's pivot.
  bool PreserveAspect = false;

  const std::shared_ptr<Sprite>& GetSprite() const { return _Sprite; }
  // Null draws a plain colour rect.
  void SetSprite(std::shared_ptr<Sprite> sprite) { _Sprite = std::move(sprite); }
  // Sizes the rect to the sprite's pixel size; does nothing without a sprite.
  void SetNativeSize();

  void Draw(DrawContext& ctx, float alpha) override;
  // Fields: "sprite" (asset path), "color", "sliced", "preserveAspect", "raycastTarget".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

  // The part of `rect` a picture of `size` fills with its proportions kept, placed by `pivot`.
  static Rect FitAspect(const Rect& rect, Vec2 size, Vec2 pivot);

 private:
  std::shared_ptr<Sprite> _Sprite;
};

class HitTest : public ComponentOf<HitTest, Graphic> {
 public:
  void Draw(DrawContext&, float) override {}
  // Field: "raycastTarget".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;
};

}  // namespace engine
