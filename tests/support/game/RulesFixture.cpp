// The bodies of the run-rule tests' shared fixture: tables written in code, the event recorder and the
// life set up around a fresh record.
#include "support/game/RulesFixture.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "framework/save/SaveHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"

namespace rulestest {

// Builds a small game world in code and watches the rules run in it. Content collects table rows
// as JSON, and Install hands them to Config as the text of the table files. Life opens a store in
// a temporary folder, pins the clock, installs the content, starts the client, attaches the
// Recorder and puts a fixed record in Data::PlayerData. A test then changes that record, enters
// the game and runs frames, while events and panel hooks write into the Recorder's journal and
// lists. Tables, hooks, store and record are shared by the whole process, so each Life needs a
// process of its own.
Content::Content() {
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
  // Ids join realm and stage: realm 2, stage 3 is row 23, with attack 23 and need 230. The last
  // row is 93.
  for (int32_t realm = 1; realm <= 9; ++realm)
    for (int32_t q = 1; q <= 3; ++q) AddLevel(realm * 10 + q, realm, q, 10 * realm + q, 100 * realm + 10 * q);
}

// Overwrites the row that has this id and appends one only when there is none, so a test can
// change a value set by the constructor without leaving two rows for one id.
void Content::SetGlobal(int32_t id, const std::string& value) {
  for (Json& g : Globals)
    if (g["id"] == id) {
      g["Value"] = value;
      return;
    }
  Globals.push_back({{"id", id}, {"Value", value}});
}

// The returned reference points into the Swords vector, so a test can edit fields that have no
// parameter, such as special. It holds only until the next AddSword, which may move the rows. Name
// and picture follow from the id: 101 gives Sword101.
Json& Content::AddSword(int32_t id, int32_t quality, int32_t attack, E effect, int32_t ev, int32_t ev2,
                        std::vector<int32_t> merge, int32_t cost, std::string desc) {
  return Swords.emplace_back(Json{{"id", id},        {"quality", quality},
                                  {"special", 0},    {"swordName", "剑" + std::to_string(id)},
                                  {"merge", merge},  {"attack", attack},
                                  {"desc", desc},    {"effect", static_cast<int32_t>(effect)},
                                  {"effectValue", ev}, {"effectValue2", ev2},
                                  {"cost", cost},    {"img", "Sword" + std::to_string(id)}});
}

Json Content::Drop(int32_t id, int32_t num, int32_t weight) { return {{"id", id}, {"num", num}, {"probility", weight}}; }

// Takes drops as a JSON array of Drop rows, each with a weight of its own, while dropChance is a
// separate field of the monster. The returned reference lasts only until another monster is added.
Json& Content::AddMonster(int32_t id, int32_t tier, int32_t quality, int32_t hp, Json drops, int32_t dropChance,
                          int32_t winEvent, int32_t failEvent) {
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

// Stage 0 gets an empty qualityName; a stage above 0 gets one with its number.
Json& Content::AddLevel(int32_t id, int32_t realm, int32_t quality, int32_t attack, int32_t need) {
  return Levels.emplace_back(Json{{"id", id},
                                  {"levelNum", realm},
                                  {"levelName", "境" + std::to_string(realm)},
                                  {"quality", quality},
                                  {"qualityName", quality > 0 ? "阶" + std::to_string(quality) : ""},
                                  {"attack", attack},
                                  {"need", need}});
}

// Each option carries id 1, so the options of one event differ by their position, type and
// parameters, not by id.
Json Content::Option(O type, int32_t p1, int32_t p2, std::string resultDesc) {
  return {{"id", 1},
          {"desc", "选"},
          {"resultDesc", std::move(resultDesc)},
          {"resultType", static_cast<int32_t>(type)},
          {"resultParams1", p1},
          {"resultParams2", p2}};
}

Json Content::Condition(int32_t type, int32_t min, int32_t max) { return {{"type", type}, {"min", min}, {"max", max}}; }

Json& Content::AddEvent(int32_t id, int32_t triggerType, int32_t probability, Json options, int32_t level,
                        int32_t infinite, int32_t pre, Json conditions) {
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

void Content::Install() const {
  std::map<std::string, std::string> files = {
      {"Config/tbglobal.json", Json(Globals).dump()}, {"Config/tbitem.json", Json(Items).dump()},
      {"Config/tblevel.json", Json(Levels).dump()},   {"Config/tbsword.json", Json(Swords).dump()},
      {"Config/tbmonster.json", Json(Monsters).dump()}, {"Config/tbevent.json", Json(Events).dump()},
      {"Config/tbgoods.json", Json(Goods).dump()},    {"Config/tbachievement.json", "[]"}};
  // Done before the text source below copies the map, so that Config is given a list of rows,
  // never a bare null.
  for (auto& [path, text] : files)
    if (text == "null") text = "[]";
  Config::Unload();
  // The map is captured by value: the source outlives this call, and rows added to the Content
  // later stay unseen until Install runs again. A path outside the map gives nullopt.
  Config::SetTextSource([files](const std::string& path) -> std::optional<std::string> {
    auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    return found->second;
  });
  // Loading comes last, after the old tables are dropped and the new source is in place.
  Config::Init();
}

// Handlers and hooks keep a pointer to this Recorder, so it must stay at its address while they
// can fire. The hooks are single static slots: a second Recorder that attaches takes them over
// from the first.
void Recorder::Attach(engine::GameObject* owner) {
  On<BeginAttackEvent>(owner, [](Recorder& r, const BeginAttackEvent&) { r.Note("Begin"); ++r.Begins; });
  // Strikes and StrikeTimes grow together, so one index gives a strike and its game time. Ends and
  // EndTimes pair up the same way.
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
  // The journal line names just the first item, which must exist; Rewards keeps the whole list.
  On<ShowRewardEvent>(owner, [](Recorder& r, const ShowRewardEvent& e) {
    r.Note("Reward " + std::to_string(e.RewardList[0].ItemId) + "x" + std::to_string(e.RewardList[0].ItemNum));
    r.Rewards.push_back(e.RewardList);
  });
  On<SwordEffectEvent>(owner, [](Recorder& r, const SwordEffectEvent& e) {
    r.Note("Effect " + std::to_string(e.Id));
    r.EffectIds.push_back(e.Id);
  });
  // Attribute changes, swaps and sword changes go to their own list or counter and leave no
  // journal line, so the journal can't show their order among the other events.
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
  // The answer callback is dropped, so no choice is made for the player. A dialog titled A with
  // text B and no cancel button is kept as "A|B|ok".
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

// Assigns empty fields in place, so the address held by the handlers and hooks stays valid.
void Recorder::Clear() { *this = Recorder(); }

// Game time of the current runtime, which moves as frames run; unlike Life::Now, it is not a
// calendar time.
double Recorder::Now() { return engine::Runtime::Current().GetClock().GameTime(); }

Life::Life(const Content& content) {
  // POSIX counts zones west of UTC, so CST-8 means UTC+8: the pinned 12:00 UTC is 20:00 local time
  // on the same day, on whatever machine the test runs.
  setenv("TZ", "CST-8", 1);
  // The process id keeps forked tests that run side by side out of each other's store.
  _Folder = std::filesystem::temp_directory_path() / ("jx-rules-" + std::to_string(getpid()));
  std::filesystem::create_directories(_Folder);
  SaveHelper::Open((_Folder / "store.db").string());
  auto at = std::chrono::system_clock::time_point(std::chrono::seconds(Now));
  // Returns the same instant on each call, so the calendar time stands still while Run moves game
  // time on.
  TimeUtil::SetClock([at] { return at; });
  TimeUtil::SetServerTime(Now);
  content.Install();
  Client::Instance().InitClient();
  Seen.Attach(Engine.GetScene().CreateObject("Recorder"));
  // Last, so the test starts from the fixed record whatever the steps above left in its place.
  Reset();
}

// The store is closed before its folder is deleted, and the error_code overload keeps a failed
// removal from throwing out of the destructor.
Life::~Life() {
  SaveHelper::Close();
  std::error_code ignored;
  std::filesystem::remove_all(_Folder, ignored);
}

// Replaces the whole record object, so a reference taken from P() earlier dangles afterwards. What
// the Recorder has seen and what the store holds are left alone.
void Life::Reset() {
  Data::PlayerData = std::make_unique<PlayerData>();
  PlayerData& p = *Data::PlayerData;
  p.GameStart = true;
  p.Reincarnation = 1;
  p.Life = 50;
  p.Attack = 100;
  p.RandomSeed = 20240310;
  p.ItemData.ItemList = {{ConstDef::SoltId, 3}};
  // The generator gets the record's own seed, so both agree and a repeated test draws the same
  // numbers.
  DeterministicRandomUtil::SetBaseSeed(p.RandomSeed);
}

void Life::Enter() { Client::Instance().EnterGame(); }

// Rack({101, 101, 205}) gives ids 1, 2, 3 with those kinds, replacing the old rack. The slot count
// is not consulted. The list is written directly, so the manager has to recalculate its highest id
// afterwards.
void Life::Rack(std::initializer_list<int32_t> kinds) {
  P().SwordData.SwordList.clear();
  int32_t id = 0;
  for (int32_t kind : kinds) P().SwordData.SwordList.push_back({++id, kind, 0, 0});
  SwordManager::Instance().CalMaxId();
}

// Kinds in rack order, duplicates included; RackIds gives the matching ids at the same positions.
std::vector<int32_t> Life::RackKinds() {
  std::vector<int32_t> out;
  for (const SwordInfo& s : P().SwordData.SwordList) out.push_back(s.ProID);
  return out;
}

std::vector<int32_t> Life::RackIds() {
  std::vector<int32_t> out;
  for (const SwordInfo& s : P().SwordData.SwordList) out.push_back(s.ID);
  return out;
}

bool Life::Saved() const { return SaveHelper::Store().HasKey("PlayerDataSaveKey"); }

// Parses the saved text, not the live record, so it shows what a save really wrote. With nothing
// stored the parser is handed an empty text; ask Saved first.
PlayerData Life::Stored() const { return PlayerData::FromJsonText(SaveHelper::GetString("PlayerDataSaveKey", "")); }

}  // namespace rulestest
