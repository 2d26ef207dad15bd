// Reading and log text of the configuration records, and the drop queries of Monster.
#include "game/config/Records.h"

#include "game/WrapMath.h"
#include "game/config/JsonRead.h"

namespace cfg {

using namespace detail;

namespace {

// Drop weights are data; summing or walking them must not be undefined behaviour when a table
// holds absurd numbers, so the arithmetic wraps like the rest of the rules' 32-bit arithmetic.

constexpr int32_t RandomRockId = 999;
constexpr int32_t MetalRockId = 11;
constexpr uint32_t ElementRockCount = 5;  // metal, wood, water, fire, earth: ids 11..15

// Appends ",<key>:<value>" to a record's log text.
void Field(std::string& text, const char* key, const std::string& value) {
  text += ",";
  text += key;
  text += ":";
  text += value;
}
void Field(std::string& text, const char* key, int32_t value) { Field(text, key, std::to_string(value)); }

std::string Begin(int32_t id) { return "{ id:" + std::to_string(id); }
std::string End(std::string text) { return text + ",}"; }

}  // namespace

// ---- cfg::item ----

namespace item {

ItemNum::ItemNum(const nlohmann::json& json) : Id(ReadInt(json, "id")), Num(ReadInt(json, "num")) {}

std::string ItemNum::ToString() const {
  std::string text = Begin(Id);
  Field(text, "num", Num);
  return End(std::move(text));
}

ItemProbility::ItemProbility(const nlohmann::json& json)
    : Id(ReadInt(json, "id")), Num(ReadInt(json, "num")), Probility(ReadInt(json, "probility")) {}

std::string ItemProbility::ToString() const {
  std::string text = Begin(Id);
  Field(text, "num", Num);
  Field(text, "probility", Probility);
  return End(std::move(text));
}

}  // namespace item

// ---- tables' records ----
// Members are initialised in declaration order, which is the key read order, so the first bad
// key in that order is the one reported.

Global::Global(const nlohmann::json& json) : Id(ReadInt(json, "id")), Value(ReadString(json, "Value")) {}

std::string Global::ToString() const {
  std::string text = Begin(Id);
  Field(text, "Value", Value);
  return End(std::move(text));
}

Item::Item(const nlohmann::json& json)
    : Id(ReadInt(json, "id")), Name(ReadString(json, "name")), IconRes(ReadString(json, "iconRes")) {}

std::string Item::ToString() const {
  std::string text = Begin(Id);
  Field(text, "name", Name);
  Field(text, "iconRes", IconRes);
  return End(std::move(text));
}

Level::Level(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      LevelNum(ReadInt(json, "levelNum")),
      LevelName(ReadString(json, "levelName")),
      Quality(ReadInt(json, "quality")),
      QualityName(ReadString(json, "qualityName")),
      Attack(ReadInt(json, "attack")),
      Need(ReadInt(json, "need")) {}

std::string Level::ToString() const {
  std::string text = Begin(Id);
  Field(text, "levelNum", LevelNum);
  Field(text, "levelName", LevelName);
  Field(text, "quality", Quality);
  Field(text, "qualityName", QualityName);
  Field(text, "attack", Attack);
  Field(text, "need", Need);
  return End(std::move(text));
}

Sword::Sword(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      Quality(ReadInt(json, "quality")),
      Special(ReadInt(json, "special")),
      SwordName(ReadString(json, "swordName")),
      Merge(ReadIntList(json, "merge")),
      Attack(ReadInt(json, "attack")),
      Desc(ReadString(json, "desc")),
      Effect(ReadEnum<cfg::Effect>(json, "effect")),
      EffectValue(ReadInt(json, "effectValue")),
      EffectValue2(ReadInt(json, "effectValue2")),
      Cost(ReadInt(json, "cost")),
      Img(ReadString(json, "img")) {}

std::string Sword::ToString() const {
  std::string text = Begin(Id);
  Field(text, "quality", Quality);
  Field(text, "special", Special);
  Field(text, "swordName", SwordName);
  Field(text, "merge", Text(Merge));
  Field(text, "attack", Attack);
  Field(text, "desc", Desc);
  Field(text, "effect", cfg::ToString(Effect));
  Field(text, "effectValue", EffectValue);
  Field(text, "effectValue2", EffectValue2);
  Field(text, "cost", Cost);
  Field(text, "img", Img);
  return End(std::move(text));
}

Monster::Monster(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      MonsterLevel(ReadInt(json, "monsterLevel")),
      Quality(ReadInt(json, "quality")),
      MosnterName(ReadString(json, "mosnterName")),
      DropItem(ReadRecordList<item::ItemProbility>(json, "dropItem")),
      DropProbility(ReadInt(json, "dropProbility")),
      Hp(ReadInt(json, "hp")),
      Sprite(ReadString(json, "sprite")),
      WinEventId(ReadInt(json, "winEventId")),
      FaildEventId(ReadInt(json, "faildEventId")) {}

void Monster::ResolveRef(const Tables& tables) {
  for (auto& drop : DropItem) drop.ResolveRef(tables);
}

std::string Monster::ToString() const {
  std::string text = Begin(Id);
  Field(text, "monsterLevel", MonsterLevel);
  Field(text, "quality", Quality);
  Field(text, "mosnterName", MosnterName);
  Field(text, "dropItem", RecordListText(DropItem));
  Field(text, "dropProbility", DropProbility);
  Field(text, "hp", Hp);
  Field(text, "sprite", Sprite);
  Field(text, "winEventId", WinEventId);
  Field(text, "faildEventId", FaildEventId);
  return End(std::move(text));
}

int32_t Monster::GetDropPrecent() const {
  int32_t total = 0;
  for (const auto& drop : DropItem) total = WrapAdd(total, drop.Probility);
  return total;
}

ItemInfo Monster::RandomDropItem(int32_t random) const {
  if (DropItem.empty()) return ItemInfo(0, 0);
  const item::ItemProbility* chosen = nullptr;
  for (const auto& drop : DropItem) {
    if (random < drop.Probility) {
      chosen = &drop;
      break;
    }
    random = WrapSub(random, drop.Probility);
  }
  // A draw at or past the total (the caller never makes one) falls to the last candidate.
  if (chosen == nullptr) chosen = &DropItem.back();
  ItemInfo result(chosen->Id, chosen->Num);
  if (result.ItemId == RandomRockId) {
    uint32_t magnitude = random < 0 ? 0u - static_cast<uint32_t>(random) : static_cast<uint32_t>(random);
    result.ItemId = MetalRockId + static_cast<int32_t>(magnitude % ElementRockCount);
  }
  return result;
}

EventOption::EventOption(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      Desc(ReadString(json, "desc")),
      ResultDesc(ReadString(json, "resultDesc")),
      ResultType(ReadEnum<OptionType>(json, "resultType")),
      ResultParams1(ReadInt(json, "resultParams1")),
      ResultParams2(ReadInt(json, "resultParams2")) {}

std::string EventOption::ToString() const {
  std::string text = Begin(Id);
  Field(text, "desc", Desc);
  Field(text, "resultDesc", ResultDesc);
  Field(text, "resultType", cfg::ToString(ResultType));
  Field(text, "resultParams1", ResultParams1);
  Field(text, "resultParams2", ResultParams2);
  return End(std::move(text));
}

Condition::Condition(const nlohmann::json& json)
    : Type(ReadInt(json, "type")), Min(ReadInt(json, "min")), Max(ReadInt(json, "max")) {}

// A condition has no id; its text starts with its first key like the others do.
std::string Condition::ToString() const {
  std::string text = "{ type:" + std::to_string(Type);
  Field(text, "min", Min);
  Field(text, "max", Max);
  return End(std::move(text));
}

Event::Event(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      TriggerType(ReadInt(json, "triggerType")),
      InfiniteType(ReadInt(json, "infiniteType")),
      TriggerProbility(ReadInt(json, "triggerProbility")),
      PreEventId(ReadInt(json, "preEventId")),
      LevelCondition(ReadInt(json, "levelCondition")),
      EventCondition(ReadRecordList<Condition>(json, "eventCondition")),
      Rarity(ReadInt(json, "rarity")),
      EventTitle(ReadString(json, "eventTitle")),
      EventDesc(ReadString(json, "eventDesc")),
      Options(ReadRecordList<EventOption>(json, "options")) {}

void Event::ResolveRef(const Tables& tables) {
  for (auto& condition : EventCondition) condition.ResolveRef(tables);
  for (auto& option : Options) option.ResolveRef(tables);
}

std::string Event::ToString() const {
  std::string text = Begin(Id);
  Field(text, "triggerType", TriggerType);
  Field(text, "infiniteType", InfiniteType);
  Field(text, "triggerProbility", TriggerProbility);
  Field(text, "preEventId", PreEventId);
  Field(text, "levelCondition", LevelCondition);
  Field(text, "eventCondition", RecordListText(EventCondition));
  Field(text, "rarity", Rarity);
  Field(text, "eventTitle", EventTitle);
  Field(text, "eventDesc", EventDesc);
  Field(text, "options", RecordListText(Options));
  return End(std::move(text));
}

Goods::Goods(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      Item(ReadObject<item::ItemNum>(json, "item")),
      Weight(ReadInt(json, "weight")),
      Price(ReadInt(json, "price")) {}

void Goods::ResolveRef(const Tables& tables) { Item.ResolveRef(tables); }

std::string Goods::ToString() const {
  std::string text = Begin(Id);
  Field(text, "item", Item.ToString());
  Field(text, "weight", Weight);
  Field(text, "price", Price);
  return End(std::move(text));
}

Achievement::Achievement(const nlohmann::json& json)
    : Id(ReadInt(json, "id")),
      Type(ReadInt(json, "type")),
      Condition1(ReadInt(json, "condition1")),
      Condition2(ReadInt(json, "condition2")),
      Desc(ReadString(json, "desc")),
      Name(ReadString(json, "name")) {}

std::string Achievement::ToString() const {
  std::string text = Begin(Id);
  Field(text, "type", Type);
  Field(text, "condition1", Condition1);
  Field(text, "condition2", Condition2);
  Field(text, "desc", Desc);
  Field(text, "name", Name);
  return End(std::move(text));
}

// ---- value records ----

vector2 vector2::Deserializevector2(const nlohmann::json& json) {
  vector2 v;
  v.X = ReadFloat(json, "x");
  v.Y = ReadFloat(json, "y");
  return v;
}

std::string vector2::ToString() const { return "{ x:" + Text(X) + ",y:" + Text(Y) + ",}"; }

vector3 vector3::Deserializevector3(const nlohmann::json& json) {
  vector3 v;
  v.X = ReadFloat(json, "x");
  v.Y = ReadFloat(json, "y");
  v.Z = ReadFloat(json, "z");
  return v;
}

std::string vector3::ToString() const { return "{ x:" + Text(X) + ",y:" + Text(Y) + ",z:" + Text(Z) + ",}"; }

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
