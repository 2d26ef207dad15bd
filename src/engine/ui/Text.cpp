// Text elements: the style handed to the text service and the drawn block, faded by vertex alpha so
// a fade does not rasterise again.
#include "engine/ui/Text.h"

#include <cstdint>

#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Turns a string and its style into an image from the TextService and draws that image as one
// quad. Draw and PreferredSize both take their style from EffectiveStyle, which gets the size from
// FittedSize, so measuring and drawing agree on it. The colour's RGB goes into the image, while
// its alpha and the whole tint go onto the quad, so tinting a control leaves the requested image
// unchanged.
constexpr const char* AnchorNames[] = {"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

}  // namespace

bool Text::ParseAnchor(const std::string& name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i)
    if (name == AnchorNames[i]) {
      // The index is the enum value, so the table must keep the order of TextAnchor. Deserialize
      // relies on the same order when it looks up the name of the current alignment.
      out = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}

TextStyle Text::EffectiveStyle() const {
  TextStyle s = Style;
  s.TextColor = {_Color.R, _Color.G, _Color.B, 1.0f};
  s.Size = FittedSize();
  return s;
}

int Text::FittedSize() const {
  // With MinSize at or above the full size there is no range to search, so the full size is
  // returned and the cached fit stays untouched.
  if (!BestFit || _Text.empty() || !Style.Font || MinSize >= Style.Size) return Style.Size;
  Vec2 box = Transform().Size();
  std::string key = _Text;
  // The control character parts the text from the numbers: without it, "A1" in a box 20 wide and
  // "A" in a box 120 wide would begin with the same key.
  key += '\x1f';
  key += std::to_string(box.X) + ',' + std::to_string(box.Y) + ',' + std::to_string(Style.Size) + ',' +
         std::to_string(MinSize) + ',' + std::to_string(reinterpret_cast<uintptr_t>(Style.Font.get())) + ',' +
         std::to_string(Style.Wrap) + ',' + std::to_string(Style.LineSpacing);
  if (key == _FitKey) return _FitSize;
  TextService& service = Runtime::Current().Service<TextService>();
  TextStyle s = Style;
  auto fits = [&](int size) {
    s.Size = size;
    Vec2 need = service.Layout(_Text, s, box.X).Size;
    // Half a unit of slack: measured advances are rounded to whole pixels of the canvas size.
    return need.Y <= box.Y + 0.5f && need.X <= box.X + 0.5f;
  };
  // The laid-out height only grows with the size, so the largest size that fits is found by halving.
  int lo = MinSize, hi = Style.Size;
  // The full size is tried first, so text that already fits costs a single layout and skips the
  // search.
  if (fits(hi)) lo = hi;
  while (lo < hi) {
    // Rounding up keeps mid above lo, so each step shrinks the range; rounded down, lo 10 and hi
    // 11 would give 10 again and never end. For sizes 10 to 20 where 14 is the largest that fits:
    // 15 fails, then 12, 13 and 14 fit, and lo ends at 14.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  _FitKey = std::move(key);
  _FitSize = lo;
  return lo;
}

Vec2 Text::PreferredSize(float width) const {
  if (_Text.empty()) return {};
  float w = width < 0 ? Transform().Size().X : width;
  return Runtime::Current().Service<TextService>().Layout(_Text, EffectiveStyle(), w).Size;
}

void Text::Draw(DrawContext& ctx, float alpha) {
  float a = _Color.A * _Tint.A * alpha;
  // Fully faded text stops here, before the text service is asked for an image.
  if (_Text.empty() || !Style.Font || a <= 0) return;
  const RectTransform& rt = Transform();
  Rect local = rt.LocalRect();
  // Rasterise at the screen's density so text stays sharp at any canvas scale.
  const Canvas* canvas = CanvasOf(*GetGameObject());
  float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
  TextImage image = Runtime::Current().Service<TextService>().Render(_Text, EffectiveStyle(), local.Size(),
                                                                      pixelsPerUnit);
  if (!image.Tex) return;
  // The image's place is relative to the corner of the rect, so the rect's own origin is added to
  // bring it into local space.
  Rect placed{local.X + image.Local.X, local.Y + image.Local.Y, image.Local.W, image.Local.H};
  ctx.DrawQuad(image.Tex.get(), rt.WorldMatrix(), placed, {0, 0, 1, 1}, {_Tint.R, _Tint.G, _Tint.B, a});
}

void Text::Deserialize(const nlohmann::json& j, LayoutContext& context) {
  _Text = fields::String(j, "text", _Text);
  std::string font = fields::String(j, "font", DefaultFont);
  // An empty name leaves the font as it was.
  if (!font.empty()) Style.Font = context.Assets().LoadFont(font);  // missing: logged, draws nothing
  Style.Size = fields::Int(j, "size", Style.Size);
  if (Style.Size <= 0) throw LayoutError("field \"size\" must be positive");
  _Color = fields::ColorValue(j, "color", _Color);
  // The current alignment's name is the default, so a layout without the field parses back to the
  // same value.
  std::string anchor = fields::String(j, "alignment", AnchorNames[static_cast<int>(Style.Alignment)]);
  if (!ParseAnchor(anchor, Style.Alignment)) throw LayoutError("field \"alignment\": unknown value \"" + anchor + "\"");
  Style.Wrap = fields::Bool(j, "wrap", Style.Wrap);
  Style.Rich = fields::Bool(j, "rich", Style.Rich);
  Style.Bold = fields::Bool(j, "bold", Style.Bold);
  Style.LineSpacing = fields::Float(j, "lineSpacing", Style.LineSpacing);
  Style.OutlineWidth = fields::Float(j, "outlineWidth", Style.OutlineWidth);
  Style.OutlineColor = fields::ColorValue(j, "outlineColor", Style.OutlineColor);
  Style.Shadow = fields::Bool(j, "shadow", Style.Shadow);
  Style.ShadowOffset = fields::Vector2(j, "shadowOffset", Style.ShadowOffset);
  Style.ShadowColor = fields::ColorValue(j, "shadowColor", Style.ShadowColor);
  BestFit = fields::Bool(j, "bestFit", BestFit);
  MinSize = fields::Int(j, "minSize", MinSize);
  // This needs both sizes, so it comes after they are read; without best fit, MinSize is not
  // checked.
  if (BestFit && (MinSize <= 0 || MinSize > Style.Size))
    throw LayoutError("field \"minSize\" must be positive and at most \"size\"");
  RaycastTarget = fields::Bool(j, "raycastTarget", RaycastTarget);
}

}  // namespace engine
