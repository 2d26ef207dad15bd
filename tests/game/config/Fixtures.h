// Small in-memory table files for the configuration tests: one valid record per table, and a
// loader over texts that treats every file it is not given as an empty table.
#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/config/Tables.h"

namespace fixtures {

using Json = nlohmann::json;

// One record of the table file with every key present and typed.
inline Json ValidRecord(const std::string& file) {
  if (file == "tbglobal") return Json::parse(R"({"id":1,"Value":"3"})");
  if (file == "tbitem") return Json::parse(R"({"id":11,"name":"金石","iconRes":"Rock11"})");
  if (file == "tblevel")
    return Json::parse(
        R"({"id":4,"levelNum":2,"levelName":"筑基","quality":1,"qualityName":"初期","attack":40,"need":300})");
  if (file == "tbsword")
    return Json::parse(
        R"({"id":201,"quality":2,"special":7,"swordName":"青锋","merge":[11,12,101],"attack":25,"desc":"攻击+{0}",)"
        R"("effect":16,"effectValue":30,"effectValue2":5,"cost":12,"img":"Sword201"})");
  if (file == "tbmonster")
    return Json::parse(
        R"({"id":3001,"monsterLevel":1,"quality":99,"mosnterName":"守关妖王",)"
        R"("dropItem":[{"id":11,"num":2,"probility":60},{"id":999,"num":1,"probility":40}],)"
        R"("dropProbility":80,"hp":5000,"sprite":"Monster3001","winEventId":12,"faildEventId":-1})");
  if (file == "tbevent")
    return Json::parse(
        R"({"id":7,"triggerType":1,"infiniteType":0,"triggerProbility":15,"preEventId":3,"levelCondition":-1,)"
        R"("eventCondition":[{"type":25,"min":4,"max":1},{"type":1,"min":10,"max":0}],"rarity":2,)"
        R"("eventTitle":"山洞","eventDesc":"洞中有光","options":[{"id":1,"desc":"进去","resultDesc":"",)"
        R"("resultType":2,"resultParams1":1,"resultParams2":50},{"id":2,"desc":"离开","resultDesc":"无事发生",)"
        R"("resultType":1,"resultParams1":0,"resultParams2":0}]})");
  if (file == "tbgoods") return Json::parse(R"({"id":5,"item":{"id":13,"num":3},"weight":10,"price":120})");
  if (file == "tbachievement")
    return Json::parse(R"({"id":9,"type":2,"condition1":100,"condition2":3,"desc":"击败百只妖兽","name":"屠妖"})");
  throw std::invalid_argument("no fixture record for " + file);
}

// A loader over in-memory file texts; a file not in the map reads as an empty array.
inline cfg::Tables::Loader TextLoader(std::map<std::string, std::string> texts) {
  return [texts = std::move(texts)](const std::string& file) {
    auto it = texts.find(file);
    return it == texts.end() ? Json::array() : Json::parse(it->second);
  };
}

}  // namespace fixtures
