// The rich-text parser: a stack per tag kind, so nested tags close in any order of kinds.
#include "engine/render/RichText.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Decodes one UTF-8 character at `i`, advancing `i`; a malformed sequence yields U+FFFD and one byte.
uint32_t Decode(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The top bits of the lead byte give the length: 0xE4 >> 4 is 0xE, so three bytes. A
  // continuation byte on its own, 0x80 to 0xBF, matches no pattern and gets 0.
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // This also catches a sequence cut off by the end of the string, so the loop below never reads
  // past it.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead byte gives its low bits and each later byte adds six: E4 B8 AD goes 0x4, 0x138,
  // 0x4E2D.
  uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh as a
      // possible start.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

// The inverse of Decode, used here to spell out the replacement character: 0xFFFD becomes EF BF
// BD.
std::string Encode(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::optional<Color> ParseHexColor(std::string_view v) {
  // One pair of matching quotes is dropped, so "#FF8000" in quotes reads the same as without.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
  // Alpha starts at 255, so the six-digit form is opaque.
  uint32_t bytes[4] = {0, 0, 0, 255};
  // Seven characters give k = 0, 2, 4 and nine add k = 6, so k / 2 stays within the four bytes.
  for (size_t k = 0; k + 1 < v.size(); k += 2) {
    uint32_t value = 0;
    for (char ch : v.substr(1 + k, 2)) {
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
      value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::tolower(ch) - 'a' + 10);
    }
    bytes[k / 2] = value;
  }
  return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

std::optional<int> ParseSize(std::string_view v) {
  // Four digits at most keep n within 9999, so it cannot overflow.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int n = 0;
  for (char ch : v) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    n = n * 10 + (ch - '0');
  }
  return n > 0 ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::vector<StyledChar> ParseRichText(const std::string& text, const CharStyle& base, bool rich) {
  std::vector<StyledChar> out;
  // Each kind nests on its own: in <b><color=#FF0000>x</b>y</color> the x is bold and red, the y
  // only red.
  std::vector<Color> colors;
  std::vector<int> sizes;
  int boldDepth = 0;
  const auto current = [&] {
    CharStyle s = base;
    if (!colors.empty()) s.CharColor = colors.back();
    if (!sizes.empty()) s.Size = sizes.back();
    s.Bold = base.Bold || boldDepth > 0;
    return s;
  };

  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      const size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' makes this one plain text: in "a < b <b>c" only the second
      // opens a tag.
      if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close)) {
        const std::string_view tag(text.data() + i + 1, close - i - 1);
        bool taken = true;
        if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
          --boldDepth;
        } else if (tag == "/color" && !colors.empty()) {
          colors.pop_back();
        } else if (tag == "/size" && !sizes.empty()) {
          sizes.pop_back();
        } else if (tag.starts_with("color=")) {
          auto c = ParseHexColor(tag.substr(6));
          if (c) colors.push_back(*c);
          taken = c.has_value();
        } else if (tag.starts_with("size=")) {
          auto n = ParseSize(tag.substr(5));
          if (n) sizes.push_back(*n);
          taken = n.has_value();
        } else {
          // Unknown tags land here, as do closing tags with nothing open, and are then emitted
          // character by character from their '<'.
          taken = false;
        }
        if (taken) {
          i = close + 1;
          continue;
        }
      }
    }
    const size_t start = i;
    const uint32_t cp = Decode(text, i);
    if (cp == '\r') continue;  // "\r\n" from files edited on Windows is one break
    // A malformed byte advances i by one and is stored re-encoded; a genuine U+FFFD in the text
    // takes three bytes and is copied as it is.
    out.push_back({cp == 0xFFFD && i - start == 1 ? Encode(cp) : text.substr(start, i - start), cp, current()});
  }
  return out;
}

}  // namespace engine
