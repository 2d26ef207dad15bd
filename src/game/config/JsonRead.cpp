// Strict key readers and log-text helpers of the configuration records.
#include "game/config/JsonRead.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace cfg::detail {
namespace {

// The readers know only the key, so file and position stay empty (-1) here; InRecord can set them
// on a copy of the error.
SerializationError WrongType(const std::string& key, const char* expected, const Json& value) {
  return SerializationError("", -1, key, std::string("expected ") + expected + ", found " + value.type_name());
}

SerializationError OutOfRange(const std::string& key, const Json& value) {
  return SerializationError("", -1, key, "number " + value.dump() + " does not fit 32 bits");
}

}  // namespace

// The order of the tests matters: the JSON library also answers true to is_number_integer for
// unsigned numbers. Read as int64_t, 18446744073709551615 would become -1 and pass the range
// check, so unsigned numbers are handled first.
int32_t ToInt32(const Json& value, const std::string& key) {
  constexpr int64_t min = std::numeric_limits<int32_t>::min();
  constexpr int64_t max = std::numeric_limits<int32_t>::max();
  if (value.is_number_unsigned()) {
    uint64_t v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(max)) throw OutOfRange(key, value);
    return static_cast<int32_t>(v);
  }
  if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v < min || v > max) throw OutOfRange(key, value);
    return static_cast<int32_t>(v);
  }
  if (value.is_number_float()) {
    // Truncation toward zero: 3.9 -> 3, -2.7 -> -2. Converting an out-of-range double would be
    // undefined, so such a number is an error rather than whatever the machine gives.
    double t = std::trunc(value.get<double>());
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too. The range applies after truncation: 2147483647.9 is accepted as 2147483647, while
    // 2147483648.0 throws.
    if (!(t >= static_cast<double>(min) && t <= static_cast<double>(max))) throw OutOfRange(key, value);
    return static_cast<int32_t>(t);
  }
  throw WrongType(key, "a number", value);
}

float ToFloat(const Json& value, const std::string& key) {
  if (!value.is_number()) throw WrongType(key, "a number", value);
  return static_cast<float>(value.get<double>());
}

// Returns a reference into `object`, valid only while that object lives unchanged. The library's
// find gives end() for a value that is not an object, so that case is reported as "missing" too.
const Json& Member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) throw SerializationError("", -1, key, "missing");
  return *it;
}

int32_t ReadInt(const Json& object, const char* key) { return ToInt32(Member(object, key), key); }

float ReadFloat(const Json& object, const char* key) { return ToFloat(Member(object, key), key); }

std::string ReadString(const Json& object, const char* key) {
  const Json& value = Member(object, key);
  if (!value.is_string()) throw WrongType(key, "a string", value);
  return value.get<std::string>();
}

std::vector<int32_t> ReadIntList(const Json& object, const char* key) {
  const Json& array = Member(object, key);
  if (!array.is_array()) throw WrongType(key, "an array", array);
  std::vector<int32_t> list;
  list.reserve(array.size());
  for (size_t i = 0; i < array.size(); ++i) {
    // The position goes into the key, so a bad third element of "merge" is reported as "merge[2]".
    list.push_back(ToInt32(array[i], std::string(key) + "[" + std::to_string(i) + "]"));
  }
  return list;
}

std::string Text(const std::vector<int32_t>& list) {
  std::string text = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(list[i]);
  }
  return text + "]";
}

std::string Text(float value) {
  char buffer[32];
  // %g keeps six significant digits and drops trailing zeros: 2.0 gives "2", 1234567 gives
  // "1.23457e+06". The result is for reading, not for restoring the exact value.
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

}  // namespace cfg::detail
