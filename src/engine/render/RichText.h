// Rich text: `<color=#RRGGBB>` (or #RRGGBBAA), `<b>`, `<size=N>` and their closing tags, nested,
// turned into characters that each carry their style. A tag that does not parse stays as text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct CharStyle {
  Color CharColor;
  int Size = 36;
  bool Bold = false;
  bool operator==(const CharStyle&) const = default;
};

struct StyledChar {
  std::string Utf8;     // the character's bytes
  uint32_t Code = 0;    // its code point ('\n' for a line break)
  CharStyle Style;
};

// The characters of `text` in `base` style, with tags applied when `rich`; invalid UTF-8 bytes
// become U+FFFD.
std::vector<StyledChar> ParseRichText(const std::string& text, const CharStyle& base, bool rich);

}  // namespace engine
