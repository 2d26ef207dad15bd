// What the run-rule tests share: a forked child per test (the managers are process-wide
// singletons), fixture tables built in code, a life set up in a fresh record with an engine runtime,
// a store in a temporary file and a pinned clock, and a recorder of the events the rules raise and
// of the screen openers they call. The bodies live in RulesFixture.cpp, compiled once.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"
#include "support/FreshProcess.h"

namespace rulestest {

using Json = nlohmann::json;
using E = cfg::Effect;
using O = cfg::OptionType;

using testing_support::InFreshProcess;

// Fixture tables, written as the table files are.
struct Content {
  std::vector<Json> Globals, Items, Levels, Swords, Monsters, Events, Goods;

  // The globals, the items and nine realms of three stages each.
  Content();

  void SetGlobal(int32_t id, const std::string& value);
  // A sword kind; effect 0 is no effect at all.
  Json& AddSword(int32_t id, int32_t quality, int32_t attack, E effect = static_cast<E>(0), int32_t ev = 0,
                 int32_t ev2 = 0, std::vector<int32_t> merge = {}, int32_t cost = 10, std::string desc = "");
  static Json Drop(int32_t id, int32_t num, int32_t weight);
  Json& AddMonster(int32_t id, int32_t tier, int32_t quality, int32_t hp, Json drops = Json::array(),
                   int32_t dropChance = 0, int32_t winEvent = 0, int32_t failEvent = 0);
  Json& AddLevel(int32_t id, int32_t realm, int32_t quality, int32_t attack, int32_t need);
  static Json Option(O type, int32_t p1 = 0, int32_t p2 = 0, std::string resultDesc = "");
  static Json Condition(int32_t type, int32_t min, int32_t max);
  // A story event; by default a card event of any realm that may recur, with one plain option.
  Json& AddEvent(int32_t id, int32_t triggerType, int32_t probability, Json options = Json::array({Option(O::None)}),
                 int32_t level = -1, int32_t infinite = 1, int32_t pre = 0, Json conditions = Json::array());

  // Makes these the tables the game reads, and loads them with the globals.
  void Install() const;
};

// What the rules raised and which screens they asked for, in order (Journal) and by kind.
struct Recorder {
  std::vector<std::string> Journal;
  std::vector<SwordAttackEvent> Strikes;
  std::vector<double> StrikeTimes;
  std::vector<EndAttackEvent> Ends;
  std::vector<double> EndTimes;
  std::vector<std::string> Tips;
  std::vector<std::vector<ItemInfo>> Rewards;
  std::vector<int32_t> EffectIds;
  std::vector<int32_t> ChangedAttributes;
  std::vector<SwapSwordEvent> Swaps;
  std::vector<int32_t> SelectIndexes;
  std::vector<int32_t> ShownEvents;
  std::vector<ItemInfo> GetItemDialogs;
  std::vector<std::string> Dialogs;  // "title|text|cancel"
  std::vector<int32_t> GotSwords;
  int Begins = 0, SwordChanges = 0, Refreshes = 0, TrialCards = 0, TrialFinishes = 0, Cultivations = 0,
      LevelUps = 0, NoLifeDialogs = 0, OverSlots = 0, Shops = 0, FakeCloses = 0;

  // Subscribes to the rules' events (owned by `owner`) and points the screen openers' hooks here.
  void Attach(engine::GameObject* owner);

  // Forgets everything seen so far; the subscriptions and hooks stay.
  void Clear();
  void Note(std::string line) { Journal.push_back(std::move(line)); }
  template <class T, class H>
  void On(engine::GameObject* owner, H handler) {
    EventManger::Instance().Register<T>(
        owner, EventManger::CallBackType<T>::Keyed(this, [this, handler](const T& e) { handler(*this, e); }));
  }
  static double Now();
};

// A life in a fresh record: the content installed, the managers registered, a store and a clock.
class Life {
 public:
  explicit Life(const Content& content);
  ~Life();

  // A new record as the talent screen leaves it (no sword yet), with fixed base values the tests
  // build on; the managers are not entered.
  void Reset();
  // Client.EnterGame on the record as it stands.
  void Enter();
  PlayerData& P() { return *Data::PlayerData; }
  // Puts swords of these kinds on the rack, numbered 1.. in order (no events, no save).
  void Rack(std::initializer_list<int32_t> kinds);
  std::vector<int32_t> RackKinds();
  std::vector<int32_t> RackIds();
  // Runs the engine's frames for `seconds` of game time.
  void Run(double seconds) { Engine.Advance(seconds); }
  // Whether a record is stored, and the stored one.
  bool Saved() const;
  PlayerData Stored() const;

  static constexpr int32_t Now = 1710072000;  // 2024-03-10 12:00 UTC
  engine::Runtime Engine;
  Recorder Seen;

 private:
  std::filesystem::path _Folder;
};

// Forks, sets up a life on `content` in the child and runs `body` with it.
template <class F>
void InLife(const Content& content, F body) {
  InFreshProcess([&] {
    Life life(content);
    body(life);
  });
}

}  // namespace rulestest
