// The player record's JSON form. Each record lists its keys once, in stored order; writing and
// reading both walk that list, so the two can never disagree about names or order.
#include "game/data/PlayerData.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Fields<T>::Visit(record, f) calls f(key, field) for each stored field of T in order.
template <class T>
struct Fields;

// R is deduced as const when writing and as non-const when reading, so one Visit serves both
// directions. Renaming a key here makes older records lose that value without an error: the old
// key counts as unknown and the new one as absent.
template <>
struct Fields<CardInfo> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("CardType", r.CardType);
    f("ProId", r.ProId);
    f("Value", r.Value);
    f("ExValue", r.ExValue);
  }
};

template <>
struct Fields<FlagData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("Flag", r.Flag);
    f("FlagValue", r.FlagValue);
  }
};

template <>
struct Fields<SwordInfo> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("ID", r.ID);
    f("ProID", r.ProID);
    f("ExValue", r.ExValue);
    f("ExValue2", r.ExValue2);
  }
};

template <>
struct Fields<ItemInfo> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("ItemId", r.ItemId);
    f("ItemNum", r.ItemNum);
  }
};

template <>
struct Fields<AchievementData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("AchievementList", r.AchievementList);
  }
};

template <>
struct Fields<CardData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("Cards", r.Cards);
  }
};

// Visit names only the two lists; the FlagData elements inside FlagList are walked through their
// own Fields.
template <>
struct Fields<EventData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("FlagList", r.FlagList);
    f("TriggedEventList", r.TriggedEventList);
  }
};

template <>
struct Fields<ItemData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("ItemList", r.ItemList);
  }
};

template <>
struct Fields<SwordData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("SwordList", r.SwordList);
    f("UnlockList", r.UnlockList);
  }
};

// Two members are left out on purpose. LevelUpRewardDue is handled by ToJson and FromJson
// themselves, because it is written only while true, and LoadedDayCheck lives in memory only.
// Another member missing here would be neither saved nor loaded.
template <>
struct Fields<PlayerData> {
  template <class R, class F>
  static void Visit(R& r, F&& f) {
    f("AchievementData", r.AchievementData);
    f("CardData", r.CardData);
    f("EventData", r.EventData);
    f("ItemData", r.ItemData);
    f("GameStart", r.GameStart);
    f("Talent", r.Talent);
    f("Fight", r.Fight);
    f("Lucky", r.Lucky);
    f("Life", r.Life);
    f("Exp", r.Exp);
    f("Level", r.Level);
    f("LevelQulity", r.LevelQulity);
    f("Attack", r.Attack);
    f("ExtraAttack", r.ExtraAttack);
    f("Reincarnation", r.Reincarnation);
    f("MonsterLevel", r.MonsterLevel);
    f("MonsterQuality", r.MonsterQuality);
    f("ChallengeNum", r.ChallengeNum);
    f("Time", r.Time);
    f("RandomSeed", r.RandomSeed);
    f("TodayAdNum", r.TodayAdNum);
    f("AdLifeNum", r.AdLifeNum);
    f("AdJadeNum", r.AdJadeNum);
    f("LastSaveTime", r.LastSaveTime);
    f("SwordData", r.SwordData);
    f("ReincarnationSwordDamage", r.ReincarnationSwordDamage);
  }
};

// True for the types with a Fields specialisation, as the primary template has no body. It keeps
// the record overloads of Write and Read apart from those for lists and plain values.
template <class T>
concept StoredRecord = requires(T& r) { Fields<T>::Visit(r, [](const char*, auto&) {}); };

// ---- writing ----

OrderedJson Write(int32_t value) { return value; }
// Without this overload a bool would be promoted to int32_t and stored as 1 or 0, which the bool
// Read refuses.
OrderedJson Write(bool value) { return value; }
OrderedJson Write(CardType value) { return static_cast<int32_t>(value); }

// Declared ahead because records contain lists and lists contain records. The record overload
// below must already see this one to write a field such as UnlockList.
template <class T>
OrderedJson Write(const std::vector<T>& list);

template <StoredRecord T>
OrderedJson Write(const T& record) {
  // The ordered type keeps keys in the order they are inserted, which is the order of Visit; the
  // plain json type would sort them by name.
  OrderedJson object = OrderedJson::object();
  Fields<T>::Visit(record, [&object](const char* key, const auto& field) { object[key] = Write(field); });
  return object;
}

template <class T>
OrderedJson Write(const std::vector<T>& list) {
  OrderedJson array = OrderedJson::array();
  for (const T& element : list) array.push_back(Write(element));
  return array;
}

// ---- reading ----

// Where a value sits in the record, kept as a chain so a path is only spelled out on error.
struct Path {
  // Points into the stack frame of the calling Read, so a Path is valid only while that call runs
  // and must not be kept.
  const Path* Parent = nullptr;
  const char* Key = nullptr;  // set for an object member
  size_t Index = 0;           // used when Key is null: a list element

  // Builds the text from the outermost key inwards. An index is attached without a dot and a key
  // with one, except for the first key: CardData, then Cards, then index 0, then Value gives
  // "CardData.Cards[0].Value".
  std::string Text() const {
    std::string prefix = Parent ? Parent->Text() : std::string();
    if (Key == nullptr) return prefix + "[" + std::to_string(Index) + "]";
    return prefix.empty() ? std::string(Key) : prefix + "." + Key;
  }
};

// Plain values are quoted, cut to 40 characters, while objects and arrays are named by type alone.
// An Exp stored as the text "12" gives: player record: Exp: expected an integer, found string
// "12".
[[noreturn]] void Fail(const Path* path, const char* expected, const Json& value) {
  std::string where = path ? path->Text() : std::string("top level");
  std::string found = value.type_name();
  if (value.is_primitive() && !value.is_null()) found += " " + value.dump().substr(0, 40);
  throw PlayerDataFormatError("player record: " + where + ": expected " + expected + ", found " + found);
}

void Read(const Json& value, int32_t& out, const Path* path) {
  constexpr int64_t min = std::numeric_limits<int32_t>::min();
  constexpr int64_t max = std::numeric_limits<int32_t>::max();
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t range would not survive being read as int64_t. 2147483647 passes here and 2147483648
  // fails.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(max)) Fail(path, "a 32-bit integer", value);
    out = static_cast<int32_t>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v < min || v > max) Fail(path, "a 32-bit integer", value);
    out = static_cast<int32_t>(v);
  } else if (value.is_number_float()) {
    // We never write fractions, but a whole number written as 5.0 is still that number.
    double v = value.get<double>();
    // The range is checked before the cast, since converting a double outside the int32_t range is
    // undefined. Written as a negation, the test also refuses NaN. 5.0 passes, 5.5 does not.
    if (!(v >= static_cast<double>(min) && v <= static_cast<double>(max)) || std::trunc(v) != v) {
      Fail(path, "a 32-bit integer", value);
    }
    out = static_cast<int32_t>(v);
  } else {
    Fail(path, "an integer", value);
  }
}

void Read(const Json& value, bool& out, const Path* path) {
  if (!value.is_boolean()) Fail(path, "true or false", value);
  out = value.get<bool>();
}

// The number is not compared with the enumerators: a 9 is kept as it is and written back as 9.
void Read(const Json& value, CardType& out, const Path* path) {
  int32_t number = 0;
  Read(value, number, path);
  out = static_cast<CardType>(number);
}

// Declared ahead for the same reason as the list form of Write: the record overload below calls it
// for its list fields.
template <class T>
void Read(const Json& value, std::vector<T>& out, const Path* path);

template <StoredRecord T>
void Read(const Json& value, T& out, const Path* path) {
  if (!value.is_object()) Fail(path, "an object", value);
  // Walks the known fields and looks each one up, so the order of the stored keys does not matter
  // and unknown keys are not visited. Only a missing key keeps the default; a key holding null
  // goes on to Read and fails there.
  Fields<T>::Visit(out, [&value, path](const char* key, auto& field) {
    auto it = value.find(key);
    if (it == value.end()) return;  // absent: the field keeps its default
    Path child{path, key, 0};
    Read(*it, field, &child);
  });
}

template <class T>
void Read(const Json& value, std::vector<T>& out, const Path* path) {
  if (!value.is_array()) Fail(path, "an array", value);
  // The stored list replaces whatever the field held. When an element fails, the exception leaves
  // a partly filled list behind, which goes away with the local record in FromJson.
  out.clear();
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    Path child{path, nullptr, i};
    T element{};
    Read(value[i], element, &child);
    out.push_back(std::move(element));
  }
}

}  // namespace

// Returns the first match, which relies on ItemList holding one entry per id.
int32_t PlayerData::GetItemNum(int32_t itemId) const {
  for (const ItemInfo& info : ItemData.ItemList) {
    if (info.ItemId == itemId) return info.ItemNum;
  }
  return 0;
}

namespace {
constexpr const char* RewardDueKey = "LevelUpRewardDue";
}  // namespace

nlohmann::ordered_json PlayerData::ToJson() const {
  OrderedJson object = Write(*this);
  // Added after the fields have been written, so it comes last in the text.
  if (LevelUpRewardDue) object[RewardDueKey] = true;
  return object;
}

std::string PlayerData::ToJsonText() const { return ToJson().dump(); }

PlayerData PlayerData::FromJson(const nlohmann::json& json) {
  PlayerData record;
  // Throws for a top level that is not an object, so the lookup of the extra key below works on an
  // object. The null path makes that error read "top level".
  Read(json, record, nullptr);
  if (auto due = json.find(RewardDueKey); due != json.end()) {
    const Path path{nullptr, RewardDueKey, 0};
    Read(*due, record.LevelUpRewardDue, &path);
  }
  return record;
}

// Turns the JSON library's parse errors into PlayerDataFormatError, so a caller has one exception
// type to handle for an unreadable record.
PlayerData PlayerData::FromJsonText(std::string_view text) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    // Not only syntax errors: a number too large for the reader (1e999) fails as out_of_range, and a
    // record that cannot be read must be kept aside like any other, never stop the start-up.
    throw PlayerDataFormatError(std::string("player record: not JSON: ") + e.what());
  }
  // Outside the try block: errors from here already carry the key path and pass through unchanged.
  return FromJson(json);
}
