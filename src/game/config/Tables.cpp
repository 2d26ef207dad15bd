// Building the configuration tables from their files, their lookups, and the realm queries.
#include "game/config/Tables.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/config/ConfigError.h"

namespace cfg {

// Turns each file's JSON array into a list of records plus an id index whose pointers lead into
// that list, stopping with an exception at the first bad element. Lookups by id use the index,
// while the realm queries scan the list, since they search by realm and stage. The root calls the
// loader once per table and runs the reference pass only after all the tables are built.
template <class T>
TableBase<T>::TableBase(const nlohmann::json& data, std::string file) : _File(std::move(file)) {
  // size() is 0 for a JSON null, so without this check a null file would pass as an empty table.
  if (!data.is_array()) {
    throw SerializationError(_File, -1, "", std::string("expected an array of records, found ") + data.type_name());
  }
  // Exactly as many slots as records, so the map's pointers into the list never move.
  _DataList.reserve(data.size());
  _DataMap.reserve(data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    const nlohmann::json& element = data[i];
    const int index = static_cast<int>(i);
    if (!element.is_object()) {
      throw SerializationError(_File, index, "", std::string("expected an object, found ") + element.type_name());
    }
    // A record's constructor sees only its own JSON object, so the file and position are added to
    // its error here.
    try {
      _DataList.emplace_back(element);
    } catch (const SerializationError& e) {
      throw e.InRecord(_File, index);
    }
    const T& record = _DataList.back();
    // emplace leaves an existing entry alone, so on a duplicate `it` leads to the earlier record.
    // Its offset in the list is its position: ids 5, 7, 5 fail at index 2 with "first at record
    // [0]".
    auto [it, inserted] = _DataMap.emplace(record.Id, &record);
    if (!inserted) {
      auto first = static_cast<int>(it->second - _DataList.data());
      throw DuplicateKeyError(_File, index, "id",
                              "duplicate id " + std::to_string(record.Id) + " (first at record [" +
                                  std::to_string(first) + "])");
    }
  }
}

template <class T>
const T& TableBase<T>::Get(int32_t id) const {
  auto it = _DataMap.find(id);
  if (it == _DataMap.end()) throw LookupError(_File, id);
  return *it->second;
}

template <class T>
const T* TableBase<T>::GetOrDefault(int32_t id) const {
  auto it = _DataMap.find(id);
  return it == _DataMap.end() ? nullptr : it->second;
}

template <class T>
void TableBase<T>::ResolveRef(const Tables& tables) {
  for (T& record : _DataList) record.ResolveRef(tables);
}

// The template's member bodies are defined in this source file, so a new record type needs its own
// line here or its table will not link.
template class TableBase<Global>;
template class TableBase<Item>;
template class TableBase<Level>;
template class TableBase<Sword>;
template class TableBase<Monster>;
template class TableBase<Event>;
template class TableBase<Goods>;
template class TableBase<Achievement>;

// ---- realm queries ----

const Level* TbLevel::GetLevelCfg(int32_t level, int32_t quality) const {
  for (const Level& record : DataList()) {
    if (record.LevelNum == level && record.Quality == quality) return &record;
  }
  return nullptr;
}

int32_t TbLevel::GetNextBreakNeed(int32_t level, int32_t quality) const {
  // Stages 1 and 2 both lead to stage 1 of the next realm; the last realm (9) has only stage 0,
  // which is where realm 8 goes when the next realm has no matching stage.
  int32_t nextQuality = std::max(quality - 1, 1);
  // Realm 3 at stage 3 reads realm 4 stage 2. Realm 8 at stage 3 tries realm 9 stage 2 first, then
  // stage 0.
  const Level* next = GetLevelCfg(level + 1, nextQuality);
  if (next == nullptr && level == 8) next = GetLevelCfg(9, 0);
  return next == nullptr ? 0 : next->Need;
}

std::string TbLevel::GetLevelName(int32_t level) const {
  for (const Level& record : DataList()) {
    if (record.LevelNum == level) return record.LevelName;
  }
  return {};
}

int32_t TbLevel::GetLevelMaxQuality(int32_t level) const {
  int32_t max = 0;
  for (const Level& record : DataList()) {
    if (record.LevelNum == level) max = std::max(max, record.Quality);
  }
  return max;
}

std::string TbLevel::GetLevelDesc(int32_t level, int32_t quality) const {
  return GetLevelDesc(GetLevelCfg(level, quality));
}

std::string TbLevel::GetLevelDesc(const Level* levelCfg) const {
  // Lets the overload above pass on a failed lookup unchecked.
  if (levelCfg == nullptr) return {};
  // Without this case the text would start with a bare "-".
  if (levelCfg->QualityName.empty()) return levelCfg->LevelName;
  return levelCfg->QualityName + "-" + levelCfg->LevelName;
}

// ---- root ----

Tables::Tables(const Loader& loader)
    : _TbGlobal(loader(cfg::TbGlobal::File)),
      _TbItem(loader(cfg::TbItem::File)),
      _TbLevel(loader(cfg::TbLevel::File)),
      _TbSword(loader(cfg::TbSword::File)),
      _TbMonster(loader(cfg::TbMonster::File)),
      _TbEvent(loader(cfg::TbEvent::File)),
      _TbGoods(loader(cfg::TbGoods::File)),
      _TbAchievement(loader(cfg::TbAchievement::File)) {
  ResolveRef();
}

void Tables::ResolveRef() {
  // Each table gets the whole root, so a record can reach tables before or after its own. A new
  // table needs a line here as well as in the constructor.
  _TbGlobal.ResolveRef(*this);
  _TbItem.ResolveRef(*this);
  _TbLevel.ResolveRef(*this);
  _TbSword.ResolveRef(*this);
  _TbMonster.ResolveRef(*this);
  _TbEvent.ResolveRef(*this);
  _TbGoods.ResolveRef(*this);
  _TbAchievement.ResolveRef(*this);
}

}  // namespace cfg
