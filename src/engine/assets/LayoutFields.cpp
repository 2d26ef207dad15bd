// Typed readers of component fields in layout files: an absent (or null) key gives the default, a
// value of the wrong type is refused with a LayoutError naming the field.
#include <cmath>
#include <limits>

#include "engine/assets/LayoutContext.h"

namespace engine::fields {
namespace {

using json = nlohmann::json;

// Folds three cases into null: `j` is not an object, the key is absent, or its value is an
// explicit null. Otherwise the pointer refers into `j`, so it is valid only while `j` lives
// unchanged.
const json* Find(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

// Being noreturn, it lets the readers use the value right after a failed check without an else
// branch. The offending value is dumped into the message, as in: field "loop" must be true or
// false, not 1.
[[noreturn]] void Wrong(const char* key, const char* expected, const json& got) {
  throw LayoutError(std::string("field \"") + key + "\" must be " + expected + ", not " + got.dump());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Bool(const json& j, const char* key, bool def) {
  const json* v = Find(j, key);
  if (!v) return def;
  if (!v->is_boolean()) Wrong(key, "true or false", *v);
  return v->get<bool>();
}

int Int(const json& j, const char* key, int def) {
  const json* v = Find(j, key);
  if (!v) return def;
  // 3.0 is an authoring slip worth refusing too: an integer field never has a fraction.
  if (!v->is_number_integer()) Wrong(key, "an integer", *v);
  // Unsigned values are compared as uint64_t because 18446744073709551615 read as int64_t would
  // become -1 and pass the range check.
  if (v->is_number_unsigned()) {
    if (v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) Wrong(key, "a 32-bit integer", *v);
  } else {
    int64_t x = v->get<int64_t>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) Wrong(key, "a 32-bit integer", *v);
  }
  return static_cast<int>(v->get<int64_t>());
}

float Float(const json& j, const char* key, float def) {
  const json* v = Find(j, key);
  if (!v) return def;
  // Integers count as numbers here, so 1 is as good as 1.0.
  if (!v->is_number()) Wrong(key, "a number", *v);
  return v->get<float>();
}

std::string String(const json& j, const char* key, const std::string& def) {
  const json* v = Find(j, key);
  if (!v) return def;
  if (!v->is_string()) Wrong(key, "a string", *v);
  return v->get<std::string>();
}

Vec2 Vector2(const json& j, const char* key, Vec2 def) {
  const json* v = Find(j, key);
  if (!v) return def;
  // The size test must come before the indexing, since a const json array does not check its
  // bounds.
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
    Wrong(key, "[x, y]", *v);
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

Color ColorValue(const json& j, const char* key, Color def) {
  const json* v = Find(j, key);
  if (!v) return def;
  const char* expected = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1";
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    // Only 7 or 9 characters pass, so s[0] exists and the loop below always finds both digits of a
    // pair.
    if (s.size() != 7 && s.size() != 9) Wrong(key, expected, *v);
    if (s[0] != '#') Wrong(key, expected, *v);
    float channel[4] = {1, 1, 1, 1};
    // "#FF8000" gives 255/255, 128/255 and 0/255; without a fourth pair alpha stays 1.
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) Wrong(key, expected, *v);
      channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
  }
  if (v->is_array() && v->size() == 4) {
    float channel[4];
    for (size_t i = 0; i < 4; ++i) {
      const json& c = (*v)[i];
      if (!c.is_number()) Wrong(key, expected, *v);
      float x = c.get<float>();
      // Written as a negation so that NaN would be refused too; 255 is an error, not clamped.
      if (!(x >= 0.0f && x <= 1.0f)) Wrong(key, expected, *v);
      channel[i] = x;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
  }
  // Reached by other types and by arrays of another length, such as [1, 1, 1].
  Wrong(key, expected, *v);
}

}  // namespace engine::fields
