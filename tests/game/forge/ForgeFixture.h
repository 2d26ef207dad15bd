// What the forge screen tests share: the real game headless at its menu (shipped tables, built
// assets), a life's record set up with the jade, rocks, rack and unlocked kinds a test needs, and
// player-like clicks through the script runner.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../startup/StartupFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "framework/audio/Audio.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/Client.h"
#include "game/manager/SwordManager.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/ForgeResultPanel.h"

namespace forgetest {

using startuptest::Game;
using testing_support::InFreshProcess;

class Forge {
 public:
  explicit Forge(Game& game) : G(game) {}

  // A life in progress with `jade` jade, these items and these sword kinds on the rack (numbered
  // 1.. in order), the kinds of `unlocked` obtained before.
  void Life(int32_t jade, std::vector<std::pair<int32_t, int32_t>> items, std::initializer_list<int32_t> rack,
            std::vector<int32_t> unlocked = {}) {
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.Life = 50;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}, {ConstDef::JadeId, jade}};
    for (auto [id, num] : items) p.ItemData.ItemList.push_back({id, num});
    p.SwordData.SwordList.clear();
    int32_t id = 0;
    for (int32_t kind : rack) p.SwordData.SwordList.push_back({++id, kind, 0, 0});
    p.SwordData.UnlockList = std::move(unlocked);
    for (int32_t kind : rack) SwordManager::Instance().CheckUnlcokSword(kind);
    Client::Instance().EnterGame();
  }
  // The first `count` sword kinds of grade `quality`, in table order.
  static std::vector<int32_t> KindsOf(int32_t quality, size_t count) {
    std::vector<int32_t> out;
    for (const cfg::Sword& s : Config::Table().TbSword().DataList())
      if (s.Quality == quality && out.size() < count) out.push_back(s.Id);
    return out;
  }

  // Opens the forge as the main screen's button does.
  ForgePanel* Open() {
    ForgePanel::Open();
    G.Advance(0.4);
    return Panel();
  }
  ForgePanel* Panel() { return static_cast<ForgePanel*>(G.Open("ForgePanel")); }
  // A tap on the element, then enough time for the same button to take the next one.
  void Tap(const std::string& address) {
    G.Run({"{\"click\": \"" + address + "\"}"});
    G.Advance(0.35);
  }
  // Opens slot `slot`'s picker and picks entry `entry`.
  void Put(int slot, int entry) {
    Tap("ForgePanel/F_ForgeItem[" + std::to_string(slot) + "]");
    Tap("ForgePanel/F_SelectItem[" + std::to_string(entry) + "]");
  }
  // The element `name` of the `index`-th shown item named `item` (a slot or a picker entry).
  engine::GameObject* InItem(const std::string& item, int index, const std::string& name) {
    engine::GameObject* o = G.Find("ForgePanel/" + item + "[" + std::to_string(index) + "]");
    if (!o) return nullptr;
    FUniversalPanel* fp = o->GetComponent<FUniversalPanel>();
    return fp && fp->IsHave(name) ? fp->GetFObject(name) : nullptr;
  }
  bool ShownInItem(const std::string& item, int index, const std::string& name) {
    engine::GameObject* o = InItem(item, index, name);
    return o && o->ActiveSelf();
  }
  std::string TextInItem(const std::string& item, int index, const std::string& name) {
    engine::GameObject* o = InItem(item, index, name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "(none)";
  }
  bool Shown(const std::string& address) { return G.Find(address) != nullptr; }
  int32_t Owned(int32_t itemId) { return Data::PlayerData->GetItemNum(itemId); }
  // How many sounds of that clip are playing.
  static int Playing(const std::string& clip) {
    int n = 0;
    if (Audio* audio = Audio::Instance())
      for (auto& s : audio->sounds)
        n += s && s->Clip() && s->Clip()->Name() == clip;
    return n;
  }

  Game& G;
};

// Runs `body(game, forge)` in a fresh process with the game at its menu.
template <class F>
void AtMenu(F body) {
  InFreshProcess([&] {
    Game game;
    game.LaunchToMenu();
    Forge forge(game);
    body(game, forge);
  });
}

}  // namespace forgetest
