// Path segments of the red-dot tree.
#include "framework/reddot/RangeString.h"

#include "framework/Log.h"
#include "framework/reddot/ReddotMananger.h"

// Describes a path segment as an inclusive index range over shared text, so segments cut from one
// path share a single string. View turns the range into characters, and comparison, hashing and
// ToString all read through it. The range must lie inside the source: in "BagItem", 3 to 6 gives
// length 6 - 3 + 1 = 4, "Item".
RangeString::RangeString(std::shared_ptr<const std::string> source, int startIndex, int endIndex)
    : m_Source(std::move(source)), m_StartIndex(startIndex), m_EndIndex(endIndex) {
  m_IsSourceNullOrEmpty = !m_Source || m_Source->empty();
  m_Length = endIndex - startIndex + 1;
  Log::Info("RangeString,source:" + (m_Source ? *m_Source : std::string()) + ",start:" + std::to_string(startIndex) +
            ",end:" + std::to_string(endIndex));
}

RangeString::RangeString(const std::string& text)
    : m_Source(std::make_shared<const std::string>(text)),
      m_StartIndex(0),
      m_EndIndex(static_cast<int>(text.size()) - 1),
      m_Length(static_cast<int>(text.size())),
      m_IsSourceNullOrEmpty(text.empty()) {}

std::string_view RangeString::View() const {
  if (m_IsSourceNullOrEmpty || m_Length <= 0) return {};
  return std::string_view(*m_Source).substr(static_cast<size_t>(m_StartIndex), static_cast<size_t>(m_Length));
}

bool RangeString::Equals(const RangeString& other) const {
  if (m_IsSourceNullOrEmpty && other.m_IsSourceNullOrEmpty) return true;
  if (m_IsSourceNullOrEmpty || other.m_IsSourceNullOrEmpty) return false;
  if (m_Length != other.m_Length) return false;
  return View() == other.View();
}

std::int32_t RangeString::GetHashCode() const {
  if (m_HashCode == 0 && !m_IsSourceNullOrEmpty) {
    std::uint32_t h = 0;
    // Unsigned arithmetic makes the overflow wrap, and the byte cast keeps non-ASCII text from
    // adding negative values. "ab" gives 31 * 97 + 98 = 3105.
    for (char c : View()) h = 31u * h + static_cast<unsigned char>(c);
    m_HashCode = static_cast<std::int32_t>(h);
  }
  return m_HashCode;
}

std::string RangeString::ToString() const {
  // The next call overwrites this builder, so the result is returned as a copy.
  std::string& builder = ReddotMananger::Instance().CachedSb;
  builder.clear();
  builder.append(View());
  return builder;
}
