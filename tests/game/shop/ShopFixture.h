// What the breakthrough and shop screen tests share: the real game headless at its menu (fresh
// process, built assets), a life entered on a record the test shapes, table files a test may replace,
// and a few readers of what the screens show.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "framework/controls/XButton.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/Client.h"
#include "game/manager/SwordManager.h"
#include "game/startup/StartupFixture.h"

namespace shoptest {

using startuptest::InFreshProcess;
using startuptest::Raised;

// Real sword kinds whose effects the screens read.
constexpr int32_t PlainSword = 101;
constexpr int32_t FreeRefreshSword = 113;  // one free refresh
constexpr int32_t ReduceNeedSword = 209;   // breakthroughs ask 15% less
constexpr int32_t FreeGoodsSword = 210;    // the first goods is free
constexpr int32_t HighGradeSword = 306;    // any grade of the next realm may be chosen

class Play : public startuptest::Game {
 public:
  // Boots to the menu, replaces the named table files (e.g. "tbgoods") for this process, and enters
  // a life on a record with these base values: the caller adjusts it before opening a screen.
  void Start(const std::map<std::string, std::string>& tables = {}) {
    LaunchToMenu();
    if (!tables.empty()) {
      std::string root = JX_ASSET_DIR;
      Config::Unload();
      Config::SetTextSource([tables, root](const std::string& path) -> std::optional<std::string> {
        for (const auto& [name, text] : tables)
          if (path == "Config/" + name + ".json") return text;
        std::ifstream in(root + "/" + path);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      });
      Config::Init();
    }
    PlayerData& p = P();
    p.GameStart = true;
    p.Reincarnation = 2;
    p.Life = 50;
    p.Talent = p.Fight = p.Lucky = 1;
    p.Time = 12;
    p.RandomSeed = 20240310;
    p.Level = 1;
    p.LevelQulity = 1;
    p.Attack = 20;
    p.SwordData.SwordList = {{1, PlainSword, 0, 0}};
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}};
    Client::Instance().EnterGame();
  }

  PlayerData& P() { return *Data::PlayerData; }
  // Puts swords of these kinds on the rack, numbered 1.. in order.
  void Rack(std::initializer_list<int32_t> kinds) {
    P().SwordData.SwordList.clear();
    int32_t id = 0;
    for (int32_t kind : kinds) P().SwordData.SwordList.push_back({++id, kind, 0, 0});
    SwordManager::Instance().CalMaxId();
  }
  int32_t Jade() { return P().GetItemNum(ConstDef::JadeId); }
  void SetJade(int32_t jade) { P().ChangeItem(ConstDef::JadeId, jade); }

  // Runs an opener and lets the frame grow in, so its buttons take clicks.
  template <class F>
  void OpenWith(F opener) {
    opener();
    Advance(0.5);
  }
  // Clicks as a player does; fails the test when the click cannot land.
  void Click(const std::string& address) { Run({R"({"click": ")" + address + R"("})"}); }
  // The texts of every shown element called `name` in `panel`, in hierarchy order.
  std::vector<std::string> Texts(const std::string& panel, const std::string& name) {
    std::vector<std::string> out;
    for (int k = 0;; ++k) {
      std::string address = panel + "/" + name + "[" + std::to_string(k) + "]";
      if (!Find(address)) break;
      out.push_back(TextOf(address));
    }
    return out;
  }
  // Whether the button on the object at `address` takes clicks now.
  bool Clickable(const std::string& address) {
    engine::GameObject* o = Find(address);
    auto* button = o ? o->GetComponent<XButton>() : nullptr;
    return button && button->IsInteractable();
  }
};

}  // namespace shoptest
