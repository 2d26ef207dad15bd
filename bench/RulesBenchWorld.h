// The world the rule benchmarks run in: content tables of the shipped game's size built in code
// (10 monster tiers of 8 kinds, 90 events, the sword kinds), a record in a life, the managers entered.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/manager/EventMgr.h"
#include "game/manager/SwordManager.h"

namespace rulesbench {

using Json = nlohmann::json;

// One sword row. Only what sets the swords apart is a parameter; the effect goes in as the enum's
// integer value, and the remaining columns are the same in each row.
inline Json Sword(int32_t id, int32_t quality, int32_t attack, cfg::Effect effect, int32_t ev, int32_t ev2) {
  return {{"id", id}, {"quality", quality}, {"special", 0}, {"swordName", "剑"}, {"merge", Json::array({11, 12})},
          {"attack", attack}, {"desc", "{0}"}, {"effect", static_cast<int32_t>(effect)}, {"effectValue", ev},
          {"effectValue2", ev2}, {"cost", 10}, {"img", "Sword"}};
}

// Maps each table's path to its JSON text. EnterLife looks paths up by exact match, so a key has
// to be spelled just as Config asks for it.
inline std::map<std::string, std::string> Tables() {
  using E = cfg::Effect;
  Json globals = Json::parse(R"([{"id":1,"Value":"3"},{"id":3,"Value":"3"},{"id":5,"Value":"10"},
      {"id":6,"Value":"6"},{"id":7,"Value":"5"},{"id":8,"Value":"20_25_35_50_55_60_65_70_80_100"}])");
  Json items = Json::array();
  for (int32_t id : {1, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 15, 16, 26, 27})
    items.push_back({{"id", id}, {"name", "物"}, {"iconRes", "Icon"}});
  // The id carries the quality in its hundreds: 107 is quality 1, 205 quality 2, 309 quality 3.
  Json swords = Json::array({Sword(101, 1, 110, E::ProbalityCrit, 15, 0), Sword(107, 1, 95, E::Attack_AddDamage, 20, 0),
                             Sword(108, 1, 100, E::EasyHurt, 0, 0), Sword(110, 1, 90, E::Cultivate_AddDamage, 1, 0),
                             Sword(114, 1, 90, E::RockToDamage, 15, 20), Sword(203, 2, 140, E::AddElementDamage, 0, 15),
                             Sword(204, 2, 160, E::ProbalityCrit, 25, 0), Sword(205, 2, 150, E::AddAttribute, 4, 2),
                             Sword(211, 2, 145, E::TotalSwordDamage, 60, 0), Sword(301, 3, 250, E::PercentageAttack, 10, 0),
                             Sword(309, 3, 240, E::Attribute_AddAttack, 4, 5), Sword(115, 1, 115, E::MoreChange, 1, 0)});
  Json monsters = Json::array();
  Json drops = Json::parse(R"([{"id":1,"num":4,"probility":55},{"id":999,"num":1,"probility":45}])");
  // Gives 80 rows whose ids cannot collide, since a grade stays below 100: tier 3, grade 5 is 1000
  // + 300 + 5 = 1305. Grade 8 is stored as quality 99.
  for (int32_t tier = 0; tier < 10; ++tier)
    for (int32_t grade = 1; grade <= 8; ++grade)
      monsters.push_back({{"id", 1000 + tier * 100 + grade}, {"monsterLevel", tier}, {"quality", grade == 8 ? 99 : grade},
                          {"mosnterName", "妖"}, {"dropItem", drops}, {"dropProbility", 45}, {"hp", 1000000000},
                          {"sprite", "M"}, {"winEventId", 0}, {"faildEventId", 0}});
  Json events = Json::array();
  // The remainders vary the columns without randomness, so each run gets the same table. Row 13 is
  // id 2013 with triggerType 1, infiniteType 1, triggerProbility 5 + 13 = 18 and levelCondition 3;
  // row 20 has triggerType 2 and, as a multiple of 4, levelCondition -1.
  for (int32_t i = 0; i < 90; ++i)
    events.push_back({{"id", 2000 + i}, {"triggerType", i % 10 == 0 ? 2 : 1}, {"infiniteType", i % 3 == 0 ? 0 : 1},
                      {"triggerProbility", 5 + i % 20}, {"preEventId", 0}, {"levelCondition", i % 4 == 0 ? -1 : i % 10},
                      {"eventCondition", Json::array({{{"type", 2}, {"min", 1}, {"max", 0}}})}, {"rarity", 1},
                      {"eventTitle", "事"}, {"eventDesc", "文"},
                      {"options", Json::array({{{"id", 1}, {"desc", "选"}, {"resultDesc", ""}, {"resultType", 1},
                                                {"resultParams1", 0}, {"resultParams2", 0}}})}});
  Json levels = Json::array({{{"id", 1}, {"levelNum", 0}, {"levelName", "凡"}, {"quality", 0}, {"qualityName", ""},
                              {"attack", 10}, {"need", 0}}});
  return {{"Config/tbglobal.json", globals.dump()}, {"Config/tbitem.json", items.dump()},
          {"Config/tblevel.json", levels.dump()},   {"Config/tbsword.json", swords.dump()},
          {"Config/tbmonster.json", monsters.dump()}, {"Config/tbevent.json", events.dump()},
          {"Config/tbgoods.json", "[]"},            {"Config/tbachievement.json", "[]"}};
}

// Loads the tables, makes a record in the middle of a life at realm 3 / tier 3 and enters it.
inline PlayerData& EnterLife() {
  engine::log::SetConsoleEnabled(false);
  std::map<std::string, std::string> files = Tables();
  // The lambda holds its own copy of the map, because `files` is gone once this function returns
  // while the source can still be called. It is set before Init so that the first read already
  // finds these tables.
  Config::SetTextSource([files](const std::string& path) -> std::optional<std::string> {
    auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  });
  Config::Init();
  Client::Instance().InitClient();
  // Replaces the global record, so a reference returned by an earlier call must not be used after
  // this.
  Data::PlayerData = std::make_unique<PlayerData>();
  PlayerData& p = *Data::PlayerData;
  p.GameStart = true;
  p.Reincarnation = 1;
  p.Talent = 8;
  p.Fight = 6;
  p.Lucky = 5;
  p.Life = 1000000;
  p.Level = 3;
  p.Attack = 400;
  p.MonsterLevel = 3;
  p.MonsterQuality = 3;
  p.Time = 40;
  // A fixed seed, so that each call starts from the same record.
  p.RandomSeed = 987654;
  p.ItemData.ItemList = {{1, 300}, {6, 8}, {15, 4}};
  // Comes after the fields are filled, so the game is entered on this record and not on a default
  // one.
  Client::Instance().EnterGame();
  return p;
}

}  // namespace rulesbench
