// What the sword screen tests share: the real game headless on the shipped tables and built assets,
// started from a prepared record (rack, unlocked kinds, slots, jade), with helpers to press at world
// points and to read the open screens.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../startup/StartupFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "game/manager/SwordManager.h"

namespace swordstest {

using startuptest::Game;
using startuptest::InFreshProcess;

// A life in progress with rack kinds `rack` (numbered 1..N), the kinds `unlocked` ever obtained (the
// rack's kinds too), `slots` sword slots and `jade` jade.
inline std::string Record(const std::vector<int>& rack, std::vector<int> unlocked = {}, int slots = 6, int jade = 0) {
  nlohmann::json swords = nlohmann::json::array();
  for (size_t i = 0; i < rack.size(); ++i) {
    swords.push_back({{"ID", static_cast<int>(i) + 1}, {"ProID", rack[i]}, {"ExValue", 0}, {"ExValue2", 0}});
    if (std::find(unlocked.begin(), unlocked.end(), rack[i]) == unlocked.end()) unlocked.push_back(rack[i]);
  }
  nlohmann::json items = nlohmann::json::array({{{"ItemId", 6}, {"ItemNum", slots}}});
  if (jade) items.push_back({{"ItemId", 1}, {"ItemNum", jade}});
  return nlohmann::json{{"GameStart", true},
                        {"Life", 50},
                        {"ItemData", {{"ItemList", items}}},
                        {"SwordData", {{"SwordList", swords}, {"UnlockList", unlocked}}}}
      .dump();
}

// The game at its menu on a stored record, past the moment after start in which buttons take no click.
inline void Start(Game& game, const std::string& record) {
  SaveHelper::Open(GameEnter::StorePath(game.Folder.string()));
  SaveHelper::SetString("PlayerDataSaveKey", record);
  SaveHelper::Close();
  game.LaunchToMenu();
  game.Advance(0.5);
}

// Runs `body(game)` in a fresh process on a game started from `record`.
template <class F>
void WithGame(const std::string& record, F body) {
  InFreshProcess([&] {
    Game game;
    Start(game, record);
    body(game);
  });
}

// A tap at a world point: down and up a frame apart, as a finger does.
inline void Tap(Game& game, engine::Vec2 world) {
  game.App.PointerDown(world);
  game.Advance(game.App.Options().FrameStep);
  game.App.PointerUp(world);
  game.Advance(game.App.Options().FrameStep);
}

// The open screen of class T, or null.
template <class T>
T* OpenPanel() {
  return UIManager::Instance().Get<T>();
}

// The rack's kinds in rack order.
inline std::vector<int> RackKinds() {
  std::vector<int> kinds;
  for (const SwordInfo& s : SwordManager::Instance().GetSwordList()) kinds.push_back(s.ProID);
  return kinds;
}

// The bubble's world rectangle of an element.
inline engine::Rect WorldRect(const engine::GameObject& o) {
  engine::Vec2 c[4];
  o.Transform().GetWorldCorners(c);
  return {c[0].X, c[0].Y, c[2].X - c[0].X, c[2].Y - c[0].Y};
}

}  // namespace swordstest
