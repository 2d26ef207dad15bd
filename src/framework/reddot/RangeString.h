// A segment of a red-dot path without copying it: characters m_StartIndex … m_EndIndex (inclusive)
// of a shared source text, compared character by character and hashed once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class RangeString {
 public:
  // The view of source[startIndex … endIndex]; writes the line "RangeString,source:…,start:…,end:…".
  RangeString(std::shared_ptr<const std::string> source, int startIndex, int endIndex);
  // A view of the whole of `text`.
  explicit RangeString(const std::string& text);

  // Equal when both sources are missing or empty; unequal when only one is or the lengths differ;
  // otherwise equal exactly when the characters match one by one.
  bool Equals(const RangeString& other) const;
  bool operator==(const RangeString& other) const { return Equals(other); }
  // h = 31 × h + code unit (UTF-8 byte) over the characters, 32-bit wrapping; cached (a 0 is recomputed
  // each time).
  std::int32_t GetHashCode() const;
  // The characters of the view, built in the red-dot manager's shared builder.
  std::string ToString() const;

  int Length() const { return m_Length; }

 private:
  std::string_view View() const;

  std::shared_ptr<const std::string> m_Source;
  int m_StartIndex = 0;
  int m_EndIndex = -1;
  int m_Length = 0;
  bool m_IsSourceNullOrEmpty = true;
  mutable std::int32_t m_HashCode = 0;
};

struct RangeStringHash {
  size_t operator()(const RangeString& s) const { return static_cast<std::uint32_t>(s.GetHashCode()); }
};
