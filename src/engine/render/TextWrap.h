// Line breaking of styled characters inside a width: CJK breaks between any two characters, Latin
// words at spaces (a word longer than the line by character), closing punctuation never starts a
// line and opening punctuation never ends one. Measuring is left to the caller's metrics.
#pragma once
#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/Text.h"

namespace engine {

// Measures in canvas units.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Advance width of `utf8` set in one style.
  virtual float Width(const std::string& utf8, int size, bool bold) = 0;
  // Distance between baselines of single-spaced lines of a size.
  virtual float LineHeight(int size) = 0;
};

namespace text_wrap {
// True for characters that break on either side (ideographs, kana, hangul, full-width forms).
bool IsCjk(uint32_t code);
// True for punctuation that must not begin a line (，。！？、；：）」』 …).
bool IsClosing(uint32_t code);
// True for punctuation that must not end a line (（「『 …).
bool IsOpening(uint32_t code);
}  // namespace text_wrap

// Lays `chars` out in lines no wider than `maxWidth` (no wrapping when `maxWidth` <= 0); every line
// break character starts a new line. Line pitch is LineHeight × `lineSpacing`; the last line counts
// its full height.
TextLayout WrapText(const std::vector<StyledChar>& chars, float maxWidth, float lineSpacing, int baseSize,
                    TextMetrics& metrics);

}  // namespace engine
