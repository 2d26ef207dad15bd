// What the event, trial-result and summary tests share: the real game headless on the built assets
// (from the start-up tests), the shipped tables with fixture events added, a life entered on a
// record the test sets up, and small readers of what a screen shows.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/startup/StartupFixture.h"

namespace eventstest {

using Json = nlohmann::json;
using startuptest::Game;
using startuptest::Raised;
using testing_support::InFreshProcess;

// A fixture event of any realm that may recur; options are built with Option.
inline Json Event(int32_t id, const std::string& title, const std::string& desc, std::vector<Json> options) {
  return {{"id", id},          {"triggerType", 3},          {"infiniteType", 1}, {"triggerProbility", 0},
          {"preEventId", 0},   {"levelCondition", -1},      {"eventCondition", Json::array()},
          {"rarity", 1},       {"eventTitle", title},       {"eventDesc", desc}, {"options", Json(std::move(options))}};
}
inline Json Option(const std::string& label, cfg::OptionType type, const std::string& result = "", int32_t p1 = 0,
                   int32_t p2 = 0) {
  return {{"id", 1},
          {"desc", label},
          {"resultDesc", result},
          {"resultType", static_cast<int32_t>(type)},
          {"resultParams1", p1},
          {"resultParams2", p2}};
}

// Reloads the tables as shipped, with `events` added to the event table.
inline void AddEvents(const std::vector<Json>& events) {
  const std::string root = JX_ASSET_DIR;
  Config::Unload();
  Config::SetTextSource([root, events](const std::string& path) -> std::optional<std::string> {
    std::ifstream in(root + "/" + path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (path != "Config/tbevent.json") return text.str();
    Json all = Json::parse(text.str());
    for (const Json& e : events) all.push_back(e);
    return all.dump();
  });
  Config::Init();
}

// A life in progress: realm 1 stage 1, 60 years of lifespan, the first trial ahead; `setUp` may
// change the record before the managers enter it.
inline void EnterLife(const std::function<void(PlayerData&)>& setUp = {}) {
  PlayerData& p = *Data::PlayerData;
  p.GameStart = true;
  p.Reincarnation = 2;
  p.Talent = p.Fight = p.Lucky = 3;
  p.Life = 60;
  p.Level = 1;
  p.LevelQulity = 1;
  p.MonsterLevel = 1;
  p.Time = 12;
  if (setUp) setUp(p);
  Client::Instance().EnterGame();
}

// The active objects named `name` inside the open screen `panel`, in hierarchy order.
inline std::vector<engine::GameObject*> Shown(Game& game, const std::string& panel, const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (int k = 0;; ++k) {
    engine::GameObject* o = game.Find(panel + "/" + name + "[" + std::to_string(k) + "]");
    if (!o) return out;
    out.push_back(o);
  }
}

inline std::string TextIn(engine::GameObject* object, const std::string& child) {
  engine::GameObject* o = child.empty() ? object : object->Find(child);
  auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
  return text ? text->GetText() : "(none)";
}

// Whether the picture on `object` is the sprite at `path`.
inline bool Shows(engine::GameObject* object, const std::string& path) {
  auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
  return image && image->GetSprite() == engine::Runtime::Current().Service<engine::AssetStore>().LoadSprite(path);
}

// A click as the player makes it, a moment after the last one (buttons refuse clicks that follow
// each other too closely).
inline void Tap(Game& game, const std::string& address) {
  game.Advance(0.35);
  game.Run({R"({"click": ")" + address + R"("})"});
}

}  // namespace eventstest
