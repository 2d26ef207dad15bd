// Strict readers of record keys shared by the record classes: every key must be present and of its
// JSON type, or a SerializationError names it. Also the pieces of the records' one-line log text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/ConfigError.h"

namespace cfg::detail {

using Json = nlohmann::json;

// A JSON number truncated toward zero to 32 bits; throws for non-numbers and values beyond 32 bits.
int32_t ToInt32(const Json& value, const std::string& key);
// A JSON number as a float; throws for non-numbers.
float ToFloat(const Json& value, const std::string& key);

// The member `key` of `object`; throws when it is absent.
const Json& Member(const Json& object, const char* key);

int32_t ReadInt(const Json& object, const char* key);
float ReadFloat(const Json& object, const char* key);
std::string ReadString(const Json& object, const char* key);

template <class E>
E ReadEnum(const Json& object, const char* key) {
  return static_cast<E>(ReadInt(object, key));
}

// A nested record held in an object-valued key.
template <class T>
T ReadObject(const Json& object, const char* key) {
  const Json& value = Member(object, key);
  if (!value.is_object()) throw SerializationError("", -1, key, std::string("expected an object, found ") + value.type_name());
  try {
    return T(value);
  } catch (const SerializationError& e) {
    throw e.UnderKey(key);
  }
}

// An array of numbers, in array order.
std::vector<int32_t> ReadIntList(const Json& object, const char* key);

// An array of objects, each read as the nested record T, in array order.
template <class T>
std::vector<T> ReadRecordList(const Json& object, const char* key) {
  const Json& array = Member(object, key);
  if (!array.is_array()) throw SerializationError("", -1, key, std::string("expected an array, found ") + array.type_name());
  std::vector<T> list;
  list.reserve(array.size());
  for (size_t i = 0; i < array.size(); ++i) {
    const Json& element = array[i];
    std::string elementKey = std::string(key) + "[" + std::to_string(i) + "]";
    if (!element.is_object()) {
      throw SerializationError("", -1, elementKey, std::string("expected an object, found ") + element.type_name());
    }
    try {
      list.emplace_back(element);
    } catch (const SerializationError& e) {
      throw e.UnderKey(elementKey);
    }
  }
  return list;
}

// Log text of values inside a record's "{ id:...,}" form.
std::string Text(const std::vector<int32_t>& list);
std::string Text(float value);

template <class T>
std::string RecordListText(const std::vector<T>& list) {
  std::string text = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += list[i].ToString();
  }
  return text + "]";
}

}  // namespace cfg::detail
