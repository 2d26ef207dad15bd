// A text element: its string drawn through the render module's text service (rich tags, wrapping
// in its rect, alignment, outline or shadow) at the canvas's pixel density, tinted by its colour.
#pragma once
#include <string>

#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
 public:
  // Font used when a layout names none.
  static constexpr const char* DefaultFont = "Font/NotoSansCJKsc-Regular";
  // Face for characters a text's font lacks (the fonts hold only the characters the game ships).
  static constexpr const char* FallbackFont = "Font/NotoSansCJKsc-Fallback";

  // Font, size, alignment, wrapping, rich tags, bold, line spacing, outline and shadow. The text's
  // colour is the graphic's colour (Style.TextColor is not used).
  TextStyle Style;
  // Best fit: the text is set at the largest size from MinSize up to Style.Size at which it fits its
  // rect (wrapped in its width, or on its lines within the width when not wrapping); at MinSize when
  // even that does not fit. Rich <size=N> tags keep their own sizes.
  bool BestFit = false;
  int MinSize = 10;

  const std::string& GetText() const { return _Text; }
  void SetText(std::string text) { _Text = std::move(text); }
  // Size the laid-out text needs when wrapped in `width` canvas units (the rect's width when negative),
  // at the size it is drawn at.
  Vec2 PreferredSize(float width = -1) const;
  // The font size the text is drawn at: Style.Size, or the best fit in the current rect.
  int FittedSize() const;

  void Draw(DrawContext& ctx, float alpha) override;
  // Fields: "text", "font" (asset path), "size", "color", "alignment" ("UpperLeft" … "LowerRight"),
  // "wrap", "rich", "bold", "lineSpacing", "outlineWidth", "outlineColor", "shadow", "shadowOffset",
  // "shadowColor", "bestFit", "minSize", "raycastTarget".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;

  // "MiddleCenter" → TextAnchor::MiddleCenter; false for an unknown name.
  static bool ParseAnchor(const std::string& name, TextAnchor& out);

 private:
  // The style with this graphic's colour in it (opaque: alpha is applied when drawing).
  TextStyle EffectiveStyle() const;
  std::string _Text;
  // The last best fit and what it was found for: a text in a steady rect is fitted once.
  mutable std::string _FitKey;
  mutable int _FitSize = 0;
};

}  // namespace engine
