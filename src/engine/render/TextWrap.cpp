// Greedy line filling over unbreakable pieces: a CJK character, a Latin word, a run of spaces; closing
// punctuation is glued to the piece before it and opening punctuation to the piece after it.
#include "engine/render/TextWrap.h"

#include <algorithm>

namespace engine {
namespace text_wrap {

bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsClosing(uint32_t c) {
  switch (c) {
    case U'，': case U'。': case U'！': case U'？': case U'、': case U'；': case U'：': case U'）':
    case U'」': case U'』': case U'】': case U'》': case U'〉': case U'〕': case U'］': case U'｝':
    case U'”': case U'’': case U'…': case U'—': case U'～': case U'·': case U'％': case U'．':
    case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']': case U'}': case U'%':
      return true;
    default:
      return false;
  }
}

bool IsOpening(uint32_t c) {
  switch (c) {
    case U'（': case U'「': case U'『': case U'【': case U'《': case U'〈': case U'〔': case U'［': case U'｛':
    case U'“': case U'‘': case U'(': case U'[': case U'{':
      return true;
    default:
      return false;
  }
}

}  // namespace text_wrap

namespace {
using text_wrap::IsClosing;
using text_wrap::IsCjk;
using text_wrap::IsOpening;

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Characters [Begin, End) that stay on one line, or a line break.
struct Piece {
  size_t Begin, End;
  bool Space = false;
  bool Break = false;
  float Width = 0;
};

// Width of chars [begin, end), measured in runs of one style so shaping and kerning inside a run count.
float MeasureRange(const std::vector<StyledChar>& chars, size_t begin, size_t end, TextMetrics& metrics) {
  float w = 0;
  size_t i = begin;
  while (i < end) {
    std::string run;
    const CharStyle& style = chars[i].Style;
    size_t j = i;
    for (; j < end && chars[j].Style == style; ++j) run += chars[j].Utf8;
    w += metrics.Width(run, style.Size, style.Bold);
    i = j;
  }
  return w;
}

std::vector<Piece> SplitPieces(const std::vector<StyledChar>& chars, TextMetrics& metrics) {
  std::vector<Piece> pieces;
  size_t i = 0;
  while (i < chars.size()) {
    const uint32_t c = chars[i].Code;
    Piece p{i, i + 1};
    if (c == '\n') {
      p.Break = true;
    } else if (IsSpace(c)) {
      p.Space = true;
      while (p.End < chars.size() && IsSpace(chars[p.End].Code)) ++p.End;
    } else {
      // Opening punctuation leans on what follows it.
      while (IsOpening(chars[p.End - 1].Code) && p.End < chars.size() && chars[p.End].Code != '\n' &&
             !IsSpace(chars[p.End].Code))
        ++p.End;
      if (!IsCjk(chars[p.End - 1].Code)) {
        // A Latin word runs until a space, a break or a CJK character.
        while (p.End < chars.size() && !IsSpace(chars[p.End].Code) && chars[p.End].Code != '\n' &&
               !IsCjk(chars[p.End].Code) && !IsOpening(chars[p.End].Code))
          ++p.End;
      }
      while (p.End < chars.size() && IsClosing(chars[p.End].Code)) ++p.End;
    }
    pieces.push_back(p);
    i = p.End;
  }
  for (Piece& p : pieces)
    if (!p.Break) p.Width = MeasureRange(chars, p.Begin, p.End, metrics);
  return pieces;
}

// Splits a piece wider than a whole line by character, keeping closing punctuation with the character
// before it.
std::vector<Piece> SplitByCharacter(const std::vector<StyledChar>& chars, const Piece& piece, TextMetrics& metrics) {
  std::vector<Piece> out;
  for (size_t i = piece.Begin; i < piece.End; ++i) {
    if (!out.empty() && IsClosing(chars[i].Code)) {
      out.back().End = i + 1;
      continue;
    }
    out.push_back({i, i + 1});
  }
  for (Piece& p : out) p.Width = MeasureRange(chars, p.Begin, p.End, metrics);
  return out;
}

class LineBuilder {
 public:
  LineBuilder(const std::vector<StyledChar>& chars, int baseSize, TextMetrics& metrics)
      : _Chars(chars), _BaseSize(baseSize), _Metrics(metrics) {}

  float Width() const { return _Width; }
  bool Empty() const { return _Pieces.empty(); }
  void Add(const Piece& p) {
    _Pieces.push_back(p);
    _Width += p.Width;
  }
  // Closes the current line (trailing spaces dropped) into `layout`.
  void Finish(TextLayout& layout) {
    while (!_Pieces.empty() && _Pieces.back().Space) _Pieces.pop_back();
    TextLine line;
    int maxSize = 0;
    float x = 0;
    for (const Piece& p : _Pieces) {
      for (size_t i = p.Begin; i < p.End;) {
        const CharStyle& style = _Chars[i].Style;
        size_t j = i;
        std::string utf8;
        for (; j < p.End && _Chars[j].Style == style; ++j) utf8 += _Chars[j].Utf8;
        const float w = (i == p.Begin && j == p.End) ? p.Width : _Metrics.Width(utf8, style.Size, style.Bold);
        if (!line.Runs.empty() && line.Runs.back().RunColor == style.CharColor && line.Runs.back().Size == style.Size &&
            line.Runs.back().Bold == style.Bold) {
          line.Runs.back().Utf8 += utf8;
          line.Runs.back().Width += w;
        } else {
          line.Runs.push_back({utf8, style.CharColor, style.Size, style.Bold, x, w});
        }
        x += w;
        maxSize = std::max(maxSize, style.Size);
        i = j;
      }
    }
    line.Width = x;
    line.Height = _Metrics.LineHeight(maxSize > 0 ? maxSize : _BaseSize);
    layout.Lines.push_back(std::move(line));
    _Pieces.clear();
    _Width = 0;
  }

 private:
  const std::vector<StyledChar>& _Chars;
  int _BaseSize;
  TextMetrics& _Metrics;
  std::vector<Piece> _Pieces;
  float _Width = 0;
};

}  // namespace

TextLayout WrapText(const std::vector<StyledChar>& chars, float maxWidth, float lineSpacing, int baseSize,
                    TextMetrics& metrics) {
  TextLayout layout;
  if (chars.empty()) return layout;
  const bool wrap = maxWidth > 0;
  // Measured widths are rounded to whole units; a hair of slack keeps a line that fits exactly whole.
  const float limit = maxWidth + 0.01f;
  LineBuilder line(chars, baseSize, metrics);
  for (const Piece& piece : SplitPieces(chars, metrics)) {
    if (piece.Break) {
      line.Finish(layout);
      continue;
    }
    if (!wrap || line.Width() + piece.Width <= limit) {
      line.Add(piece);
      continue;
    }
    if (piece.Space) {
      // Spaces where a line ends vanish; the next word starts the new line.
      line.Finish(layout);
      continue;
    }
    if (!line.Empty()) line.Finish(layout);
    if (piece.Width <= limit) {
      line.Add(piece);
      continue;
    }
    for (const Piece& part : SplitByCharacter(chars, piece, metrics)) {
      if (!line.Empty() && line.Width() + part.Width > limit) line.Finish(layout);
      line.Add(part);
    }
  }
  line.Finish(layout);

  float height = 0, width = 0;
  for (size_t i = 0; i < layout.Lines.size(); ++i) {
    const TextLine& l = layout.Lines[i];
    height += i + 1 < layout.Lines.size() ? l.Height * lineSpacing : l.Height;
    width = std::max(width, l.Width);
  }
  layout.Size = {width, height};
  return layout;
}

}  // namespace engine
