// Reading and log text of the configuration records, and the drop queries of Monster. Each record
// lists its keys once, in read order; reading and the log text both walk that list.
#include "game/config/Records.h"

#include <type_traits>

#include "game/WrapMath.h"
#include "game/config/JsonRead.h"

namespace cfg {

using namespace detail;

namespace {

// Drop weights are data; summing or walking them must not be undefined behaviour when a table
// holds absurd numbers, so the arithmetic wraps like the rest of the rules' 32-bit arithmetic.

constexpr int32_t RandomRockId = 999;
// First of the consecutive element ids; RandomDropItem adds 0 to 4 to it, so the five ids must
// stay without gaps.
constexpr int32_t MetalRockId = 11;
constexpr uint32_t ElementRockCount = 5;  // metal, wood, water, fire, earth: ids 11..15

// Fields<T>::Visit(record, f) calls f(key, field) for each key of T in read order.
template <class T>
struct Fields;

// The record type R is deduced, so the same list serves a mutable record when reading and a const
// one when logging. A field left out of its list is neither read nor logged.
#define JX_FIELDS(T, ...)                \
  template <>                            \
  struct Fields<T> {                     \
    template <class R, class F>          \
    static void Visit(R& r, F&& f) {     \
      __VA_ARGS__;                       \
    }                                    \
  }

JX_FIELDS(item::ItemNum, f("id", r.Id); f("num", r.Num));
JX_FIELDS(item::ItemProbility, f("id", r.Id); f("num", r.Num); f("probility", r.Probility));
// Keys are matched exactly, capitals included: "Value" here would not be found as "value".
JX_FIELDS(Global, f("id", r.Id); f("Value", r.Value));
JX_FIELDS(Item, f("id", r.Id); f("name", r.Name); f("iconRes", r.IconRes));
JX_FIELDS(Level, f("id", r.Id); f("levelNum", r.LevelNum); f("levelName", r.LevelName); f("quality", r.Quality);
          f("qualityName", r.QualityName); f("attack", r.Attack); f("need", r.Need));
JX_FIELDS(Sword, f("id", r.Id); f("quality", r.Quality); f("special", r.Special); f("swordName", r.SwordName);
          f("merge", r.Merge); f("attack", r.Attack); f("desc", r.Desc); f("effect", r.Effect);
          f("effectValue", r.EffectValue); f("effectValue2", r.EffectValue2); f("cost", r.Cost); f("img", r.Img));
// Spellings such as "mosnterName" and "faildEventId" are the keys looked up in the table file.
// Correcting one here alone makes loading a monster fail with that key "missing".
JX_FIELDS(Monster, f("id", r.Id); f("monsterLevel", r.MonsterLevel); f("quality", r.Quality);
          f("mosnterName", r.MosnterName); f("dropItem", r.DropItem); f("dropProbility", r.DropProbility);
          f("hp", r.Hp); f("sprite", r.Sprite); f("winEventId", r.WinEventId); f("faildEventId", r.FaildEventId));
JX_FIELDS(EventOption, f("id", r.Id); f("desc", r.Desc); f("resultDesc", r.ResultDesc);
          f("resultType", r.ResultType); f("resultParams1", r.ResultParams1); f("resultParams2", r.ResultParams2));
JX_FIELDS(Condition, f("type", r.Type); f("min", r.Min); f("max", r.Max));
// Conditions and options are nested records, so their errors carry a path: a bad text in the
// second option is reported under "options[1].desc".
JX_FIELDS(Event, f("id", r.Id); f("triggerType", r.TriggerType); f("infiniteType", r.InfiniteType);
          f("triggerProbility", r.TriggerProbility); f("preEventId", r.PreEventId);
          f("levelCondition", r.LevelCondition); f("eventCondition", r.EventCondition); f("rarity", r.Rarity);
          f("eventTitle", r.EventTitle); f("eventDesc", r.EventDesc); f("options", r.Options));
JX_FIELDS(Goods, f("id", r.Id); f("item", r.Item); f("weight", r.Weight); f("price", r.Price));
JX_FIELDS(Achievement, f("id", r.Id); f("type", r.Type); f("condition1", r.Condition1);
          f("condition2", r.Condition2); f("desc", r.Desc); f("name", r.Name));

#undef JX_FIELDS

// Tells a single nested record from a list of them. A nested record type must derive from
// RecordBase; otherwise ReadKey and ValueText treat it as a list and ask it for a value_type.
template <class T>
constexpr bool IsRecord = std::is_base_of_v<RecordBase, T>;

// One key read strictly by the type of the field it fills.
template <class V>
void ReadKey(const nlohmann::json& json, const char* key, V& field) {
  // The branch is chosen at compile time, and the order counts: strings and integer lists also
  // have a value_type, so they must be caught before the last branch, which expects an array of
  // objects. A field of another plain type, such as float, does not compile here until it gets its
  // own branch.
  if constexpr (std::is_same_v<V, int32_t>) field = ReadInt(json, key);
  else if constexpr (std::is_same_v<V, std::string>) field = ReadString(json, key);
  else if constexpr (std::is_enum_v<V>) field = ReadEnum<V>(json, key);
  else if constexpr (std::is_same_v<V, std::vector<int32_t>>) field = ReadIntList(json, key);
  else if constexpr (IsRecord<V>) field = ReadObject<V>(json, key);
  else field = ReadRecordList<typename V::value_type>(json, key);
}

// The log text of one field's value.
template <class V>
std::string ValueText(const V& value) {
  // Follows the same order of types as ReadKey, so a new field type needs a branch in both.
  // Strings are written without quotes or escapes, so a comma inside a description looks like a
  // separator in the log.
  if constexpr (std::is_same_v<V, int32_t>) return std::to_string(value);
  else if constexpr (std::is_same_v<V, std::string>) return value;
  else if constexpr (std::is_enum_v<V>) return cfg::ToString(value);
  else if constexpr (std::is_same_v<V, std::vector<int32_t>>) return Text(value);
  else if constexpr (IsRecord<V>) return value.ToString();
  else return RecordListText(value);
}

// Members are read in key order, so the first bad key in that order is the one reported.
template <class T>
void ReadFields(T& record, const nlohmann::json& json) {
  // An error thrown by a key leaves the record's constructor, so no half-read record remains. Keys
  // in the JSON that the list does not name are ignored.
  Fields<T>::Visit(record, [&json](const char* key, auto& field) { ReadKey(json, key, field); });
}

// "{ <first key>:<value>,<key>:<value>,...,}" — records with an id begin "{ id:".
template <class T>
std::string FieldsText(const T& record) {
  // An ItemNum with id 11 and num 2 gives "{ id:11,num:2,}": the comma goes before each field but
  // the first, and the closing text brings the last one.
  std::string text = "{ ";
  bool first = true;
  Fields<T>::Visit(record, [&](const char* key, const auto& field) {
    if (!first) text += ",";
    first = false;
    text += key;
    text += ":";
    text += ValueText(field);
  });
  return text + ",}";
}

}  // namespace

// ---- cfg::item ----

namespace item {

ItemNum::ItemNum(const nlohmann::json& json) { ReadFields(*this, json); }
std::string ItemNum::ToString() const { return FieldsText(*this); }

ItemProbility::ItemProbility(const nlohmann::json& json) { ReadFields(*this, json); }
std::string ItemProbility::ToString() const { return FieldsText(*this); }

}  // namespace item

// ---- tables' records ----

Global::Global(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Global::ToString() const { return FieldsText(*this); }

Item::Item(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Item::ToString() const { return FieldsText(*this); }

Level::Level(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Level::ToString() const { return FieldsText(*this); }

Sword::Sword(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Sword::ToString() const { return FieldsText(*this); }

Monster::Monster(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Monster::ToString() const { return FieldsText(*this); }

// Walks the drops by reference so that the call works on the monster's own entries and not on
// copies.
void Monster::ResolveRef(const Tables& tables) {
  for (auto& drop : DropItem) drop.ResolveRef(tables);
}

// The sum is the exclusive upper bound for the draw passed to RandomDropItem: weights 30, 20 and
// 50 give 100, so draws run from 0 to 99. Without drops it is 0.
int32_t Monster::GetDropPrecent() const {
  int32_t total = 0;
  for (const auto& drop : DropItem) total = WrapAdd(total, drop.Probility);
  return total;
}

// Picks a drop by walking the weights and taking each passed one off the draw. With weights 30, 20
// and 50, a draw of 45 is not below 30, leaves 15, and 15 is below 20, so the second drop is
// chosen. A monster without drops gives item 0, count 0.
ItemInfo Monster::RandomDropItem(int32_t random) const {
  if (DropItem.empty()) return ItemInfo(0, 0);
  const item::ItemProbility* chosen = nullptr;
  for (const auto& drop : DropItem) {
    // Strictly less: a weight of 30 covers draws 0 to 29. An entry of weight 0 is passed over by a
    // draw that is not negative, unless it is last and the walk runs out.
    if (random < drop.Probility) {
      chosen = &drop;
      break;
    }
    // The reduced draw is used again below to choose the element rock, so it must not be restored
    // after the loop.
    random = WrapSub(random, drop.Probility);
  }
  // A draw at or past the total (the caller never makes one) falls to the last candidate.
  if (chosen == nullptr) chosen = &DropItem.back();
  // A copy, so replacing the id below leaves the table's own drop at 999 for the next draw.
  ItemInfo result(chosen->Id, chosen->Num);
  if (result.ItemId == RandomRockId) {
    // Negating as unsigned avoids the overflow that -INT32_MIN would cause. That value has
    // magnitude 2147483648, remainder 3, and gives rock 14.
    uint32_t magnitude = random < 0 ? 0u - static_cast<uint32_t>(random) : static_cast<uint32_t>(random);
    // What is left of the draw picks the element: 17 leaves remainder 2, so the id is 13. The
    // leftover lies between 0 and the entry's weight less one, so the weight also sets the odds:
    // the five rocks are equally likely when it is a multiple of 5, and a weight of 3 reaches only
    // 11 to 13.
    result.ItemId = MetalRockId + static_cast<int32_t>(magnitude % ElementRockCount);
  }
  return result;
}

EventOption::EventOption(const nlohmann::json& json) { ReadFields(*this, json); }
std::string EventOption::ToString() const { return FieldsText(*this); }

Condition::Condition(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Condition::ToString() const { return FieldsText(*this); }

Event::Event(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Event::ToString() const { return FieldsText(*this); }

// Passes the tables on to both nested lists; a further nested record added to Event would need its
// own call here.
void Event::ResolveRef(const Tables& tables) {
  for (auto& condition : EventCondition) condition.ResolveRef(tables);
  for (auto& option : Options) option.ResolveRef(tables);
}

Goods::Goods(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Goods::ToString() const { return FieldsText(*this); }

// Item names the member here, which hides the record type of the same name.
void Goods::ResolveRef(const Tables& tables) { Item.ResolveRef(tables); }

Achievement::Achievement(const nlohmann::json& json) { ReadFields(*this, json); }
std::string Achievement::ToString() const { return FieldsText(*this); }

// ---- value records ----

vector2 vector2::Deserializevector2(const nlohmann::json& json) {
  // Read key by key instead of through a Fields list, because ReadKey has no branch for float. A
  // missing or non-numeric coordinate throws, so a partly filled vector is not returned.
  vector2 v;
  v.X = ReadFloat(json, "x");
  v.Y = ReadFloat(json, "y");
  return v;
}

// Keeps the form of FieldsText by hand, trailing comma included: 1.5 and 2 give "{ x:1.5,y:2,}".
std::string vector2::ToString() const { return "{ x:" + Text(X) + ",y:" + Text(Y) + ",}"; }

vector3 vector3::Deserializevector3(const nlohmann::json& json) {
  vector3 v;
  v.X = ReadFloat(json, "x");
  v.Y = ReadFloat(json, "y");
  v.Z = ReadFloat(json, "z");
  return v;
}

std::string vector3::ToString() const { return "{ x:" + Text(X) + ",y:" + Text(Y) + ",z:" + Text(Z) + ",}"; }

// Coordinates are read in the order x, y, z, w, so with several bad ones the first in that order
// is reported.
vector4 vector4::Deserializevector4(const nlohmann::json& json) {
  vector4 v;
  v.X = ReadFloat(json, "x");
  v.Y = ReadFloat(json, "y");
  v.Z = ReadFloat(json, "z");
  v.W = ReadFloat(json, "w");
  return v;
}

std::string vector4::ToString() const {
  return "{ x:" + Text(X) + ",y:" + Text(Y) + ",z:" + Text(Z) + ",w:" + Text(W) + ",}";
}

}  // namespace cfg
