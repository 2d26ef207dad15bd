// What the run-rule tests share: a forked child per test (the managers are process-wide
// singletons), fixture tables built in code, a life set up in a fresh record with an engine runtime,
// a store in a temporary file and a pinned clock, and a recorder of the events the rules raise and
// of the screen openers they call.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "support/FreshProcess.h"
#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "framework/util/TimeUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/AttributeManager.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"

namespace rulestest {

using Json = nlohmann::json;
using E = cfg::Effect;
using O = cfg::OptionType;

using testing_support::InFreshProcess;

// Fixture tables, written as the table files are.
struct Content {
  std::vector<Json> Globals, Items, Levels, Swords, Monsters, Events, Goods;

  Content() {
    SetGlobal(1, "3");         // sword slots at the start
    SetGlobal(3, "3");         // trial attempts
    SetGlobal(5, "10");        // attack per cent per fighting power
    SetGlobal(6, "6");         // highest dealt monster grade
    SetGlobal(7, "5");         // crit per cent per luck
    SetGlobal(8, "20_25_35");  // trial lifespan by tier
    const std::pair<int32_t, const char*> items[] = {
        {1, "仙玉"},  {2, "寿元"},  {3, "悟性"},  {4, "战力"},  {5, "气运"},  {6, "剑槽"},   {9, "修为"},
        {11, "金石"}, {12, "木石"}, {13, "水石"}, {14, "火石"}, {15, "土石"}, {16, "法则石"}, {26, "轮回剑意"},
        {27, "攻击"}};
    for (auto [id, name] : items) Items.push_back({{"id", id}, {"name", name}, {"iconRes", "Icon" + std::to_string(id)}});
    AddLevel(1, 0, 0, 100, 0);
    for (int32_t realm = 1; realm <= 9; ++realm)
      for (int32_t q = 1; q <= 3; ++q) AddLevel(realm * 10 + q, realm, q, 10 * realm + q, 100 * realm + 10 * q);
  }

  void SetGlobal(int32_t id, const std::string& value) {
    for (Json& g : Globals)
      if (g["id"] == id) {
        g["Value"] = value;
        return;
      }
    Globals.push_back({{"id", id}, {"Value", value}});
  }
  // A sword kind; effect 0 is no effect at all.
  Json& AddSword(int32_t id, int32_t quality, int32_t attack, E effect = static_cast<E>(0), int32_t ev = 0,
                 int32_t ev2 = 0, std::vector<int32_t> merge = {}, int32_t cost = 10, std::string desc = "") {
    return Swords.emplace_back(Json{{"id", id},        {"quality", quality},
                                    {"special", 0},    {"swordName", "剑" + std::to_string(id)},
                                    {"merge", merge},  {"attack", attack},
                                    {"desc", desc},    {"effect", static_cast<int32_t>(effect)},
                                    {"effectValue", ev}, {"effectValue2", ev2},
                                    {"cost", cost},    {"img", "Sword" + std::to_string(id)}});
  }
  static Json Drop(int32_t id, int32_t num, int32_t weight) { return {{"id", id}, {"num", num}, {"probility", weight}}; }
  Json& AddMonster(int32_t id, int32_t tier, int32_t quality, int32_t hp, Json drops = Json::array(),
                   int32_t dropChance = 0, int32_t winEvent = 0, int32_t failEvent = 0) {
    return Monsters.emplace_back(Json{{"id", id},
                                      {"monsterLevel", tier},
                                      {"quality", quality},
                                      {"mosnterName", "妖" + std::to_string(id)},
                                      {"dropItem", std::move(drops)},
                                      {"dropProbility", dropChance},
                                      {"hp", hp},
                                      {"sprite", "Monster" + std::to_string(id)},
                                      {"winEventId", winEvent},
                                      {"faildEventId", failEvent}});
  }
  Json& AddLevel(int32_t id, int32_t realm, int32_t quality, int32_t attack, int32_t need) {
    return Levels.emplace_back(Json{{"id", id},
                                    {"levelNum", realm},
                                    {"levelName", "境" + std::to_string(realm)},
                                    {"quality", quality},
                                    {"qualityName", quality > 0 ? "阶" + std::to_string(quality) : ""},
                                    {"attack", attack},
                                    {"need", need}});
  }
  static Json Option(O type, int32_t p1 = 0, int32_t p2 = 0, std::string resultDesc = "") {
    return {{"id", 1},
            {"desc", "选"},
            {"resultDesc", std::move(resultDesc)},
            {"resultType", static_cast<int32_t>(type)},
            {"resultParams1", p1},
            {"resultParams2", p2}};
  }
  static Json Condition(int32_t type, int32_t min, int32_t max) { return {{"type", type}, {"min", min}, {"max", max}}; }
  // A story event; by default a card event of any realm that may recur, with one plain option.
  Json& AddEvent(int32_t id, int32_t triggerType, int32_t probability, Json options = Json::array({Option(O::None)}),
                 int32_t level = -1, int32_t infinite = 1, int32_t pre = 0, Json conditions = Json::array()) {
    return Events.emplace_back(Json{{"id", id},
                                    {"triggerType", triggerType},
                                    {"infiniteType", infinite},
                                    {"triggerProbility", probability},
                                    {"preEventId", pre},
                                    {"levelCondition", level},
                                    {"eventCondition", std::move(conditions)},
                                    {"rarity", 1},
                                    {"eventTitle", "事" + std::to_string(id)},
                                    {"eventDesc", "文"},
                                    {"options", std::move(options)}});
  }

  // Makes these the tables the game reads, and loads them with the globals.
  void Install() const {
    std::map<std::string, std::string> files = {
        {"Config/tbglobal.json", Json(Globals).dump()}, {"Config/tbitem.json", Json(Items).dump()},
        {"Config/tblevel.json", Json(Levels).dump()},   {"Config/tbsword.json", Json(Swords).dump()},
        {"Config/tbmonster.json", Json(Monsters).dump()}, {"Config/tbevent.json", Json(Events).dump()},
        {"Config/tbgoods.json", Json(Goods).dump()},    {"Config/tbachievement.json", "[]"}};
    for (auto& [path, text] : files)
      if (text == "null") text = "[]";
    Config::Unload();
    Config::SetTextSource([files](const std::string& path) -> std::optional<std::string> {
      auto found = files.find(path);
      if (found == files.end()) return std::nullopt;
      return found->second;
    });
    Config::Init();
  }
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

  void Attach(engine::GameObject* owner) {
    On<BeginAttackEvent>(owner, [](Recorder& r, const BeginAttackEvent&) { r.Note("Begin"); ++r.Begins; });
    On<SwordAttackEvent>(owner, [](Recorder& r, const SwordAttackEvent& e) {
      r.Note("Strike " + std::to_string(e.SwrodId) + " " + std::to_string(e.Damage));
      r.Strikes.push_back(e);
      r.StrikeTimes.push_back(Now());
    });
    On<EndAttackEvent>(owner, [](Recorder& r, const EndAttackEvent& e) {
      r.Note(std::string("End ") + (e.IsWin ? "win" : "lose"));
      r.Ends.push_back(e);
      r.EndTimes.push_back(Now());
    });
    On<ShowTipEvent>(owner, [](Recorder& r, const ShowTipEvent& e) { r.Note("Tip " + e.Tip); r.Tips.push_back(e.Tip); });
    On<ShowRewardEvent>(owner, [](Recorder& r, const ShowRewardEvent& e) {
      r.Note("Reward " + std::to_string(e.RewardList[0].ItemId) + "x" + std::to_string(e.RewardList[0].ItemNum));
      r.Rewards.push_back(e.RewardList);
    });
    On<SwordEffectEvent>(owner, [](Recorder& r, const SwordEffectEvent& e) {
      r.Note("Effect " + std::to_string(e.Id));
      r.EffectIds.push_back(e.Id);
    });
    On<ChangeAttributeEvent>(owner, [](Recorder& r, const ChangeAttributeEvent& e) {
      r.ChangedAttributes.push_back(e.AttributeId);
    });
    On<SwapSwordEvent>(owner, [](Recorder& r, const SwapSwordEvent& e) { r.Swaps.push_back(e); });
    On<SwordChangeEvent>(owner, [](Recorder& r, const SwordChangeEvent&) { ++r.SwordChanges; });
    On<RefreshCardEvent>(owner, [](Recorder& r, const RefreshCardEvent&) { r.Note("Refresh"); ++r.Refreshes; });
    On<ChallengeLawCardEvent>(owner, [](Recorder& r, const ChallengeLawCardEvent&) {
      r.Note("TrialCard");
      ++r.TrialCards;
    });
    On<ChallengeLawFinishEvent>(owner, [](Recorder& r, const ChallengeLawFinishEvent&) {
      r.Note("TrialFinish");
      ++r.TrialFinishes;
    });
    On<SelectCardEvent>(owner, [](Recorder& r, const SelectCardEvent& e) {
      r.Note("Select " + std::to_string(e.Index));
      r.SelectIndexes.push_back(e.Index);
    });
    On<CultivateFinish>(owner, [](Recorder& r, const CultivateFinish&) { r.Note("Cultivated"); ++r.Cultivations; });
    On<LevelUpEvent>(owner, [](Recorder& r, const LevelUpEvent&) { r.Note("LevelUp"); ++r.LevelUps; });

    EventPanel::ShowEventHook = [this](int32_t id) {
      Note("ShowEvent " + std::to_string(id));
      ShownEvents.push_back(id);
    };
    SecondPanel::ShowGetItemHook = [this](const ItemInfo& info) {
      Note("GetItemDialog " + std::to_string(info.ItemId) + "x" + std::to_string(info.ItemNum));
      GetItemDialogs.push_back(info);
    };
    SecondPanel::ShowPanelHook = [this](SecondPanel::Answer, const std::string& title, const std::string& desc,
                                        bool hasCancel) {
      Note("Dialog " + title);
      Dialogs.push_back(title + "|" + desc + "|" + (hasCancel ? "cancel" : "ok"));
    };
    SecondPanel::ShowNoEnoughLifeHook = [this] {
      Note("NoLife");
      ++NoLifeDialogs;
    };
    ForgeResultPanel::ShowGetSwordHook = [this](int32_t proId) {
      Note("GotSword " + std::to_string(proId));
      GotSwords.push_back(proId);
    };
    ChooseSwordPanel::ShowOverSoltHook = [this] {
      Note("OverSlot");
      ++OverSlots;
    };
    ShopPanel::OpenHook = [this] {
      Note("Shop");
      ++Shops;
    };
    FakerClosePanel::OpenHook = [this] {
      Note("FakeClose");
      ++FakeCloses;
    };
  }

  // Forgets everything seen so far; the subscriptions and hooks stay.
  void Clear() { *this = Recorder(); }
  void Note(std::string line) { Journal.push_back(std::move(line)); }
  template <class T, class H>
  void On(engine::GameObject* owner, H handler) {
    EventManger::Instance().Register<T>(
        owner, EventManger::CallBackType<T>::Keyed(this, [this, handler](const T& e) { handler(*this, e); }));
  }
  static double Now() { return engine::Runtime::Current().GetClock().GameTime(); }
};

// A life in a fresh record: the content installed, the managers registered, a store and a clock.
class Life {
 public:
  explicit Life(const Content& content) {
    setenv("TZ", "CST-8", 1);
    _Folder = std::filesystem::temp_directory_path() / ("jx-rules-" + std::to_string(getpid()));
    std::filesystem::create_directories(_Folder);
    SaveHelper::Open((_Folder / "store.db").string());
    auto at = std::chrono::system_clock::time_point(std::chrono::seconds(Now));
    TimeUtil::SetClock([at] { return at; });
    TimeUtil::SetServerTime(Now);
    content.Install();
    Client::Instance().InitClient();
    Seen.Attach(Engine.GetScene().CreateObject("Recorder"));
    Reset();
  }
  ~Life() {
    SaveHelper::Close();
    std::error_code ignored;
    std::filesystem::remove_all(_Folder, ignored);
  }

  // A new record as the talent screen leaves it (no sword yet), with fixed base values the tests
  // build on; the managers are not entered.
  void Reset() {
    Data::PlayerData = std::make_unique<PlayerData>();
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.Reincarnation = 1;
    p.Life = 50;
    p.Attack = 100;
    p.RandomSeed = 20240310;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}};
    DeterministicRandomUtil::SetBaseSeed(p.RandomSeed);
  }
  // Client.EnterGame on the record as it stands.
  void Enter() { Client::Instance().EnterGame(); }
  PlayerData& P() { return *Data::PlayerData; }
  // Puts swords of these kinds on the rack, numbered 1.. in order (no events, no save).
  void Rack(std::initializer_list<int32_t> kinds) {
    P().SwordData.SwordList.clear();
    int32_t id = 0;
    for (int32_t kind : kinds) P().SwordData.SwordList.push_back({++id, kind, 0, 0});
    SwordManager::Instance().CalMaxId();
  }
  std::vector<int32_t> RackKinds() {
    std::vector<int32_t> out;
    for (const SwordInfo& s : P().SwordData.SwordList) out.push_back(s.ProID);
    return out;
  }
  std::vector<int32_t> RackIds() {
    std::vector<int32_t> out;
    for (const SwordInfo& s : P().SwordData.SwordList) out.push_back(s.ID);
    return out;
  }
  // Runs the engine's frames for `seconds` of game time.
  void Run(double seconds) { Engine.Advance(seconds); }
  // Whether a record is stored, and the stored one.
  bool Saved() const { return SaveHelper::Store().HasKey("PlayerDataSaveKey"); }
  PlayerData Stored() const { return PlayerData::FromJsonText(SaveHelper::GetString("PlayerDataSaveKey", "")); }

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
