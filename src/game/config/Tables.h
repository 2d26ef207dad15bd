// The eight configuration tables and their root. A table holds its records in file order
// (DataList) and by id (DataMap, pointing into the list); both are read-only once loaded.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/config/Records.h"

namespace cfg {

template <class T>
class TableBase {
 public:
  TableBase(const TableBase&) = delete;
  TableBase& operator=(const TableBase&) = delete;

  // Records by id; the pointers stay valid as long as the table lives.
  const std::unordered_map<int32_t, const T*>& DataMap() const { return _DataMap; }
  // Records in file order.
  const std::vector<T>& DataList() const { return _DataList; }
  // The record with that id; throws LookupError when there is none.
  const T& Get(int32_t id) const;
  const T& operator[](int32_t id) const { return Get(id); }
  // The record with that id, or null.
  const T* GetOrDefault(int32_t id) const;
  // Passes the reference-binding pass on to every record, in file order.
  void ResolveRef(const Tables& tables);
  // The table file's name, without folder or extension.
  const std::string& FileName() const { return _File; }

 protected:
  // Builds the table from a file's top-level array. Throws SerializationError for a top level that
  // is not an array, an element that is not an object or a bad key; DuplicateKeyError for an id
  // seen twice. Every error names the file, the element's position and the key.
  TableBase(const nlohmann::json& data, std::string file);

 private:
  std::string _File;
  std::vector<T> _DataList;
  std::unordered_map<int32_t, const T*> _DataMap;
};

class TbGlobal final : public TableBase<Global> {
 public:
  static constexpr const char* File = "tbglobal";
  explicit TbGlobal(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbItem final : public TableBase<Item> {
 public:
  static constexpr const char* File = "tbitem";
  explicit TbItem(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbLevel final : public TableBase<Level> {
 public:
  static constexpr const char* File = "tblevel";
  explicit TbLevel(const nlohmann::json& data) : TableBase(data, File) {}

  // The first record in file order of that realm and stage, or null.
  const Level* GetLevelCfg(int32_t level, int32_t quality) const;
  // Experience needed to break out of realm `level`: the Need of realm level + 1 at stage
  // max(quality - 1, 1), falling back from realm 8 to realm 9 stage 0; 0 when there is no record.
  int32_t GetNextBreakNeed(int32_t level, int32_t quality) const;
  // The LevelName of the realm's first record; empty for a realm with no record.
  std::string GetLevelName(int32_t level) const;
  // The highest stage of the realm; 0 when it has none (or only stages below 0).
  int32_t GetLevelMaxQuality(int32_t level) const;
  // "QualityName-LevelName", or LevelName alone when QualityName is empty; empty for no record.
  std::string GetLevelDesc(int32_t level, int32_t quality) const;
  std::string GetLevelDesc(const Level* levelCfg) const;
};

class TbSword final : public TableBase<Sword> {
 public:
  static constexpr const char* File = "tbsword";
  explicit TbSword(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbMonster final : public TableBase<Monster> {
 public:
  static constexpr const char* File = "tbmonster";
  explicit TbMonster(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbEvent final : public TableBase<Event> {
 public:
  static constexpr const char* File = "tbevent";
  explicit TbEvent(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbGoods final : public TableBase<Goods> {
 public:
  static constexpr const char* File = "tbgoods";
  explicit TbGoods(const nlohmann::json& data) : TableBase(data, File) {}
};

class TbAchievement final : public TableBase<Achievement> {
 public:
  static constexpr const char* File = "tbachievement";
  explicit TbAchievement(const nlohmann::json& data) : TableBase(data, File) {}
};

// The root of all configuration: the eight tables, built once and read-only afterwards.
class Tables {
 public:
  // Maps a table file name ("tbglobal" ... "tbachievement") to the file's parsed top-level value.
  using Loader = std::function<nlohmann::json(const std::string& file)>;

  // Loads the tables in the fixed order global, item, level, sword, monster, event, goods,
  // achievement, then runs ResolveRef. Any loader or table error propagates; nothing is caught.
  explicit Tables(const Loader& loader);
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;

  const cfg::TbGlobal& TbGlobal() const { return _TbGlobal; }
  const cfg::TbItem& TbItem() const { return _TbItem; }
  const cfg::TbLevel& TbLevel() const { return _TbLevel; }
  const cfg::TbSword& TbSword() const { return _TbSword; }
  const cfg::TbMonster& TbMonster() const { return _TbMonster; }
  const cfg::TbEvent& TbEvent() const { return _TbEvent; }
  const cfg::TbGoods& TbGoods() const { return _TbGoods; }
  const cfg::TbAchievement& TbAchievement() const { return _TbAchievement; }

  // Runs every table's ResolveRef in load order.
  void ResolveRef();

 private:
  // Declaration order is load order.
  cfg::TbGlobal _TbGlobal;
  cfg::TbItem _TbItem;
  cfg::TbLevel _TbLevel;
  cfg::TbSword _TbSword;
  cfg::TbMonster _TbMonster;
  cfg::TbEvent _TbEvent;
  cfg::TbGoods _TbGoods;
  cfg::TbAchievement _TbAchievement;
};

}  // namespace cfg
