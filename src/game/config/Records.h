// Configuration records: one class per row kind of the table files. Each is built from its JSON
// object with every key required and typed, in a fixed key order (the first bad key is reported),
// and is read-only once its table holds it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/config/Enums.h"
#include "framework/events/ItemInfo.h"

namespace cfg {

class Tables;

// Base of every table record: a fixed type id, the reference-binding hook and the log text.
class RecordBase {
 public:
  virtual ~RecordBase() = default;
  // The record class's fixed type id.
  virtual int32_t GetTypeId() const = 0;
  // Binds references into other tables and passes the call on to nested records; no record holds
  // such a reference today, so nothing changes.
  virtual void ResolveRef(const Tables& tables) {}
  // One line for logs: "{ id:<id>,<key>:<value>,...,}" in key read order.
  virtual std::string ToString() const = 0;

 protected:
  RecordBase() = default;
  RecordBase(const RecordBase&) = default;
  RecordBase(RecordBase&&) = default;
  RecordBase& operator=(const RecordBase&) = default;
  RecordBase& operator=(RecordBase&&) = default;
};

namespace item {

// An item and a count (what a shop offer sells).
class ItemNum final : public RecordBase {
 public:
  static constexpr int32_t TypeId = -1385440392;
  ItemNum() = default;
  // Throws SerializationError naming the first missing or mistyped key.
  explicit ItemNum(const nlohmann::json& json);
  static ItemNum DeserializeItemNum(const nlohmann::json& json) { return ItemNum(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t Num = 0;
};

// An item, a count and a weight among a monster's drop candidates; id 999 is a random element rock.
class ItemProbility final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 2041475304;
  explicit ItemProbility(const nlohmann::json& json);
  static ItemProbility DeserializeItemProbility(const nlohmann::json& json) { return ItemProbility(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t Num = 0;
  int32_t Probility = 0;
};

}  // namespace item

// One global value as text ("id", "Value" with a capital V).
class Global final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 2135814083;
  explicit Global(const nlohmann::json& json);
  static Global DeserializeGlobal(const nlohmann::json& json) { return Global(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  std::string Value;
};

// One item kind; its sprite is "Image/Item/<IconRes>.png".
class Item final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 2289459;
  explicit Item(const nlohmann::json& json);
  static Item DeserializeItem(const nlohmann::json& json) { return Item(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  std::string Name;
  std::string IconRes;
};

// One stage (Quality) of one realm (LevelNum).
class Level final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 73313124;
  explicit Level(const nlohmann::json& json);
  static Level DeserializeLevel(const nlohmann::json& json) { return Level(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t LevelNum = 0;
  std::string LevelName;
  int32_t Quality = 0;
  std::string QualityName;
  int32_t Attack = 0;
  int32_t Need = 0;
};

// One sword kind with its forging recipe (material kinds, compared as a set) and its effect.
class Sword final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 80307677;
  explicit Sword(const nlohmann::json& json);
  static Sword DeserializeSword(const nlohmann::json& json) { return Sword(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t Quality = 0;
  int32_t Special = 0;
  std::string SwordName;
  std::vector<int32_t> Merge;
  int32_t Attack = 0;
  std::string Desc;
  cfg::Effect Effect = cfg::Effect::AddAttribute;
  int32_t EffectValue = 0;
  int32_t EffectValue2 = 0;
  int32_t Cost = 0;
  std::string Img;
};

// One monster kind with its drop candidates; Quality 99 marks a tier's heaven-trial monster.
class Monster final : public RecordBase {
 public:
  static constexpr int32_t TypeId = -1393696838;
  explicit Monster(const nlohmann::json& json);
  static Monster DeserializeMonster(const nlohmann::json& json) { return Monster(json); }
  int32_t GetTypeId() const override { return TypeId; }
  void ResolveRef(const Tables& tables) override;
  std::string ToString() const override;

  // The sum of the drop weights (0 for no candidates).
  int32_t GetDropPrecent() const;
  // The drop chosen by `random`, a draw in [0, GetDropPrecent()): weights are walked in order and a
  // draw past the total takes the last entry; id 999 becomes element rock 11..15 by what is left of
  // the draw. With no candidates at all the result is item 0, count 0.
  ItemInfo RandomDropItem(int32_t random) const;

  int32_t Id = 0;
  int32_t MonsterLevel = 0;
  int32_t Quality = 0;
  std::string MosnterName;
  std::vector<item::ItemProbility> DropItem;
  int32_t DropProbility = 0;
  int32_t Hp = 0;
  std::string Sprite;
  int32_t WinEventId = 0;
  int32_t FaildEventId = 0;
};

// One choice of a story event.
class EventOption final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 1656861583;
  explicit EventOption(const nlohmann::json& json);
  static EventOption DeserializeEventOption(const nlohmann::json& json) { return EventOption(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  std::string Desc;
  std::string ResultDesc;
  OptionType ResultType = OptionType::None;
  int32_t ResultParams1 = 0;
  int32_t ResultParams2 = 0;
};

// One requirement of a story event: a value of `Type` within [Min, Max] (type 25: a flag).
class Condition final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 1142656251;
  explicit Condition(const nlohmann::json& json);
  static Condition DeserializeCondition(const nlohmann::json& json) { return Condition(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Type = 0;
  int32_t Min = 0;
  int32_t Max = 0;
};

// One story event with its conditions and options.
class Event final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 67338874;
  explicit Event(const nlohmann::json& json);
  static Event DeserializeEvent(const nlohmann::json& json) { return Event(json); }
  int32_t GetTypeId() const override { return TypeId; }
  void ResolveRef(const Tables& tables) override;
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t TriggerType = 0;
  int32_t InfiniteType = 0;
  int32_t TriggerProbility = 0;
  int32_t PreEventId = 0;
  int32_t LevelCondition = 0;
  std::vector<Condition> EventCondition;
  int32_t Rarity = 0;
  std::string EventTitle;
  std::string EventDesc;
  std::vector<EventOption> Options;
};

// One shop offer.
class Goods final : public RecordBase {
 public:
  static constexpr int32_t TypeId = 68986678;
  explicit Goods(const nlohmann::json& json);
  static Goods DeserializeGoods(const nlohmann::json& json) { return Goods(json); }
  int32_t GetTypeId() const override { return TypeId; }
  void ResolveRef(const Tables& tables) override;
  std::string ToString() const override;

  int32_t Id = 0;
  item::ItemNum Item;
  int32_t Weight = 0;
  int32_t Price = 0;
};

// One achievement; kept for the data, read by no rule.
class Achievement final : public RecordBase {
 public:
  static constexpr int32_t TypeId = -879479025;
  explicit Achievement(const nlohmann::json& json);
  static Achievement DeserializeAchievement(const nlohmann::json& json) { return Achievement(json); }
  int32_t GetTypeId() const override { return TypeId; }
  std::string ToString() const override;

  int32_t Id = 0;
  int32_t Type = 0;
  int32_t Condition1 = 0;
  int32_t Condition2 = 0;
  std::string Desc;
  std::string Name;
};

// Coordinates for data that needs them, read from number keys "x", "y" (, "z", "w").
struct vector2 {
  float X = 0, Y = 0;
  static vector2 Deserializevector2(const nlohmann::json& json);
  std::string ToString() const;
};

struct vector3 {
  float X = 0, Y = 0, Z = 0;
  static vector3 Deserializevector3(const nlohmann::json& json);
  std::string ToString() const;
};

struct vector4 {
  float X = 0, Y = 0, Z = 0, W = 0;
  static vector4 Deserializevector4(const nlohmann::json& json);
  std::string ToString() const;
};

}  // namespace cfg
