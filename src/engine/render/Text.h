// Text: the style a text element asks for, and the text service that parses rich text, wraps it in
// a rectangle (CJK breaks between characters) and rasterises it into a cached texture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// The bytes of a font file, shared by every size opened from it.
struct FontData {
  std::string Name;
  std::vector<unsigned char> Bytes;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
  std::shared_ptr<const FontData> Font;
  int Size = 36;                  // canvas units
  Color TextColor = Color::White();
  TextAnchor Alignment = TextAnchor::UpperLeft;
  bool Wrap = true;               // wrap inside the rect's width; otherwise one line per line break
  bool Rich = true;               // interpret <color=#RRGGBB>, <b>, <size=N>
  bool Bold = false;
  float LineSpacing = 1.0f;
  float OutlineWidth = 0;         // canvas units; 0 = none
  Color OutlineColor = Color::Black();
  bool Shadow = false;
  Vec2 ShadowOffset{2, -2};
  Color ShadowColor{0, 0, 0, 0.5f};
};

// One laid-out run of characters with one style, on one line.
struct TextRun {
  std::string Utf8;
  Color RunColor;
  int Size;
  bool Bold;
  float X;      // canvas units from the line's left edge
  float Width;
};

struct TextLine {
  std::vector<TextRun> Runs;
  float Width = 0;
  float Height = 0;
};

struct TextLayout {
  std::vector<TextLine> Lines;
  Vec2 Size;    // bounding size of all lines, canvas units
};

// A rasterised text block: the texture and where it sits inside the element's rect.
struct TextImage {
  std::shared_ptr<Texture> Tex;
  Rect Local;   // rect, in the element's local units relative to its rect's bottom-left corner
};

}  // namespace engine
