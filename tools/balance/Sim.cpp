// The simulated player's hands: stands in for every screen a life passes through (the talent screen,
// the main screen's buttons, events, the shop, the breakthrough and its reward, the forge, the must-sell
// choice, the trial result), carrying out the policy's choices with the rule managers and the screens'
// own draws. Fights play back on the runtime's virtual clock, skipped from one due timer to the next.
//
// [SECTION] Tally    [SECTION] World    [SECTION] Screens    [SECTION] A life    [SECTION] Campaign
#include "balance/Sim.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "balance/Policy.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/RandomHelper.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"
#include "game/panels/ChooseAttributePanel.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"

namespace sim {

// ------------------------------------------------------------------------------------ [SECTION] Tally

void Tally::Add(const Tally& o) {
  // Counts are summed by id, and indexing creates a missing entry at zero, so tallies that saw
  // different events or swords can be joined.
  for (const auto& [id, n] : o.EventsDealt) EventsDealt[id] += n;
  for (const auto& [id, n] : o.EventsShown) EventsShown[id] += n;
  for (size_t i = 0; i < CardsDealt.size(); ++i) CardsDealt[i] += o.CardsDealt[i];
  for (const auto& [kind, use] : o.Swords) {
    Swords[kind].Fights += use.Fights;
    Swords[kind].Wins += use.Wins;
  }
  for (const auto& [tier, f] : o.Tiers) {
    // The four lists must be appended together and in the same order, because the health and the
    // damage of a fight are matched by index.
    TierFights& t = Tiers[tier];
    t.MonsterHp.insert(t.MonsterHp.end(), f.MonsterHp.begin(), f.MonsterHp.end());
    t.Damage.insert(t.Damage.end(), f.Damage.begin(), f.Damage.end());
    t.TrialHp.insert(t.TrialHp.end(), f.TrialHp.begin(), f.TrialHp.end());
    t.TrialDamage.insert(t.TrialDamage.end(), f.TrialDamage.begin(), f.TrialDamage.end());
  }
  for (const auto& [furnace, turns] : o.FurnaceOpenTurn) {
    auto& mine = FurnaceOpenTurn[furnace];
    mine.insert(mine.end(), turns.begin(), turns.end());
  }
}

// The key names and the order inside the swords pair, fights before wins, must match what FromJson
// reads. Ids become text because JSON object keys are strings.
nlohmann::json Tally::ToJson() const {
  nlohmann::json j;
  auto idMap = [](const std::map<int32_t, int64_t>& m) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [id, n] : m) o[std::to_string(id)] = n;
    return o;
  };
  j["eventsDealt"] = idMap(EventsDealt);
  j["eventsShown"] = idMap(EventsShown);
  j["cardsDealt"] = CardsDealt;
  nlohmann::json swords = nlohmann::json::object();
  for (const auto& [kind, use] : Swords) swords[std::to_string(kind)] = {use.Fights, use.Wins};
  j["swords"] = swords;
  nlohmann::json tiers = nlohmann::json::object();
  for (const auto& [tier, f] : Tiers)
    tiers[std::to_string(tier)] = {{"hp", f.MonsterHp}, {"damage", f.Damage}, {"trialHp", f.TrialHp},
                                   {"trialDamage", f.TrialDamage}};
  j["tiers"] = tiers;
  nlohmann::json furnaces = nlohmann::json::object();
  for (const auto& [furnace, turns] : FurnaceOpenTurn) furnaces[std::to_string(furnace)] = turns;
  j["furnaces"] = furnaces;
  return j;
}

// Rebuilds what ToJson wrote. A missing section makes at() throw, so an incomplete text is refused
// instead of being read as zero counts.
Tally Tally::FromJson(const nlohmann::json& j) {
  Tally t;
  for (const auto& [id, n] : j.at("eventsDealt").items()) t.EventsDealt[std::stoi(id)] = n.get<int64_t>();
  for (const auto& [id, n] : j.at("eventsShown").items()) t.EventsShown[std::stoi(id)] = n.get<int64_t>();
  t.CardsDealt = j.at("cardsDealt").get<std::array<int64_t, 4>>();
  for (const auto& [kind, use] : j.at("swords").items()) t.Swords[std::stoi(kind)] = {use[0].get<int64_t>(), use[1].get<int64_t>()};
  for (const auto& [tier, f] : j.at("tiers").items())
    t.Tiers[std::stoi(tier)] = {f.at("hp").get<std::vector<int32_t>>(), f.at("damage").get<std::vector<int32_t>>(),
                                f.at("trialHp").get<std::vector<int32_t>>(), f.at("trialDamage").get<std::vector<int32_t>>()};
  for (const auto& [furnace, turns] : j.at("furnaces").items())
    t.FurnaceOpenTurn[std::stoi(furnace)] = turns.get<std::vector<int32_t>>();
  return t;
}

// The three numbers are packed into separate bits before mixing, which holds for lives below 4096
// and campaigns below 1048576. Seed 1, campaign 2, life 3 starts as 4294967296 + 8192 + 3. The
// same three numbers give the same seed again, whatever was played before.
int32_t LifeSeed(uint32_t seed, int32_t campaign, int32_t life) {
  // SplitMix64 over the three numbers: neighbouring campaigns and lives get unrelated seeds.
  uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ (static_cast<uint64_t>(static_cast<uint32_t>(campaign)) << 12) ^
               static_cast<uint64_t>(static_cast<uint32_t>(life));
  z += 0x9E3779B97F4A7C15ull;
  // The products wrap modulo 2^64, which is defined for unsigned numbers and is part of the
  // mixing.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeping 31 bits makes the result non-negative as an int32_t, and zero is replaced by 1, so a
  // seed lies between 1 and 2147483647.
  const int32_t s = static_cast<int32_t>(z & 0x7FFFFFFF);
  return s == 0 ? 1 : s;
}

// ------------------------------------------------------------------------------------ [SECTION] World

struct Simulator::State {
  // The clock that fight playback and delayed work run on. It belongs to State, which the
  // constructor creates before it loads the tables and starts the client.
  engine::Runtime Runtime;

  // What the screens would be showing, in the order they opened.
  std::deque<int32_t> Events;
  // A count and not a flag: two shops opened by one rule call get a turn each in Handle.
  int Shops = 0;
  int Dialogs = 0;  // notices waiting for their confirm button
  bool OverSlot = false;
  bool TrialDeath = false;
  bool BackToMenu = false;

  // The life being played.
  Policy* Player = nullptr;
  // Points into the result of the running campaign and is null outside one, so the hooks and
  // listeners test it before counting.
  Tally* Counts = nullptr;
  LifeRow Row;
  bool LifeOver = false;
  // The holding last seen; the jade listener books the difference from it as earned or spent.
  int32_t Jade = 0;
  // Turns of the finished lives of this campaign. The running life is added only after it ends.
  int32_t CampaignTurns = 0;
  // Indexed by the furnace number itself, so places 0 and 1 stay unused. It carries over from life
  // to life, which keeps an opening from being noted twice in a campaign.
  std::array<bool, 5> FurnaceOpen{};

  // The life being written down, if one is, and the furnace its forge screen shows.
  LifeScript* Script = nullptr;
  int32_t Stove = 1;

  // The fight being played back.
  CardInfo FightCard;
  // Summed in 64 bits over the strikes of a fight and capped when it goes into the tally.
  int64_t FightDamage = 0;
  std::vector<int32_t> FightRack;
};

namespace {

// Data::PlayerData must be set: it exists from the start of PlayCampaign until the destructor
// resets it.
PlayerData& P() { return *Data::PlayerData; }

// T has to be named at the call, since it cannot be deduced from a lambda through std::function.
template <class T>
void Listen(const void* key, std::function<void(const T&)> fn) {
  EventManger::Instance().Register<T>(EventManger::CallBackType<T>::Keyed(key, std::move(fn)));
}

}  // namespace

void LoadTables(const std::string& assetRoot) {
  engine::log::SetConsoleEnabled(false);
  // The source must be in place before Config::Init reads the tables. The root is captured by
  // value because the function outlives this call. A file that cannot be opened gives nullopt,
  // which the receiver can tell from an empty file.
  Config::SetTextSource([assetRoot](const std::string& path) -> std::optional<std::string> {
    std::ifstream in(assetRoot + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  });
  Config::Init();
}

Simulator::Simulator(const std::string& assetRoot, const std::string& storePath) : _S(std::make_unique<State>()) {
  LoadTables(assetRoot);
  SaveHelper::Open(storePath);
  Client::Instance().InitClient();

  // The hooks are static and hold this raw pointer, so one simulator at a time can own them: a
  // second one would redirect the screens to its own state. The destructor clears them while the
  // state still exists.
  State* s = _S.get();
  // ---- The screens the rules open, each standing for the player's turn at it.
  EventPanel::ShowEventHook = [s](int32_t id) {
    // The event is just queued here. Handle asks the policy about it later, after the rule call
    // that opened the screen has returned.
    s->Events.push_back(id);
    if (s->Counts) ++s->Counts->EventsShown[id];
  };
  ShopPanel::OpenHook = [s] { ++s->Shops; };
  ChooseSwordPanel::ShowOverSoltHook = [s] { s->OverSlot = true; };
  Client::Instance().ReturnToMenu = [s] { s->BackToMenu = true; };
  // Notices and shows: nothing to decide.
  FightResultPanel::ShowResultHook = [](const EndAttackEvent&) {};
  ForgeResultPanel::ShowGetSwordHook = [](int32_t) {};
  ForgePanel::OpenHook = [] {};
  LevelUpPanel::OpenHook = [] {};
  LevelUpRewardPanel::OpenHook = [] {};
  FakerClosePanel::OpenHook = [] {};
  PlayerInfoPanel::OpenHook = [] {};
  SecondPanel::ShowPanelHook = [s](SecondPanel::Answer call, const std::string&, const std::string&, bool) {
    // The answer is yes and is given at once, inside the rule's own call. The count remains so
    // that Handle can write the matching tap on the confirm button into the script.
    ++s->Dialogs;
    if (call) call(true);
  };
  SecondPanel::ShowNoEnoughJadeHook = [] {};
  SecondPanel::ShowNoEnoughLifeHook = [] {};  // no ads: the offer is declined
  SecondPanel::ShowGetItemHook = [s](const ItemInfo&) { ++s->Dialogs; };

  // ---- What the tallies follow.
  Listen<BeginAttackEvent>(s, [s](const BeginAttackEvent&) {
    // The rack is copied as the fight begins, so the usage of swords reflects what fought even if
    // the rack changes before the fight is tallied.
    s->FightDamage = 0;
    s->FightRack.clear();
    for (const SwordInfo& sword : SwordManager::Instance().GetSwordList()) s->FightRack.push_back(sword.ProID);
  });
  Listen<SwordAttackEvent>(s, [s](const SwordAttackEvent& e) { s->FightDamage += e.Damage; });
  Listen<EndAttackEvent>(s, [s](const EndAttackEvent& e) {
    if (!s->Counts) return;
    // The card comes from Choose, which stores it before the fight starts. Health and damage are
    // pushed as a pair, trial and ordinary fights apart, so equal indexes in two lists mean the
    // same fight.
    if (const cfg::Monster* m = Config::Table().TbMonster().GetOrDefault(s->FightCard.ProId)) {
      Tally::TierFights& tier = s->Counts->Tiers[m->MonsterLevel];
      // A sum beyond the int32_t range is stored as its maximum: 3000000000 becomes 2147483647,
      // where a plain cast could turn it negative.
      const int32_t damage = static_cast<int32_t>(std::min<int64_t>(s->FightDamage, std::numeric_limits<int32_t>::max()));
      (e.IsChallenge ? tier.TrialHp : tier.MonsterHp).push_back(m->Hp);
      (e.IsChallenge ? tier.TrialDamage : tier.Damage).push_back(damage);
    }
    // Two swords of one kind count as one use. Sorting comes first because unique removes only
    // neighbours: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
    std::vector<int32_t> kinds = s->FightRack;
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    for (int32_t kind : kinds) {
      ++s->Counts->Swords[kind].Fights;
      if (e.IsWin) ++s->Counts->Swords[kind].Wins;
    }
    // Only marks that the last attempt is lost; with a maximum of 3 and ChallengeNum at 3 none is
    // left. Handle ends the life later, after the screens opened before it.
    if (e.IsChallenge && !e.IsWin && Config::MaxChallengeNum() - P().ChallengeNum <= 0) s->TrialDeath = true;
  });
  Listen<ItemChangeEvent>(s, [s](const ItemChangeEvent& e) {
    if (e.ItemId != ConstDef::JadeId || s->LifeOver || !Data::PlayerData) return;
    // The amounts come from the holding and not from the event: going from 120 to 90 books 30 as
    // spent. Two changes behind a single event would show only as their net.
    const int32_t now = P().GetItemNum(ConstDef::JadeId);
    if (now > s->Jade) s->Row.JadeEarned += now - s->Jade;
    else s->Row.JadeSpent += s->Jade - now;
    s->Jade = now;
  });
}

Simulator::~Simulator() {
  // The members are destroyed after this body, so the hooks are emptied while the state they point
  // to is still alive.
  EventPanel::ShowEventHook = nullptr;
  ShopPanel::OpenHook = nullptr;
  ChooseSwordPanel::ShowOverSoltHook = nullptr;
  Client::Instance().ReturnToMenu = nullptr;
  FightResultPanel::ShowResultHook = nullptr;
  ForgeResultPanel::ShowGetSwordHook = nullptr;
  ForgePanel::OpenHook = nullptr;
  LevelUpPanel::OpenHook = nullptr;
  LevelUpRewardPanel::OpenHook = nullptr;
  FakerClosePanel::OpenHook = nullptr;
  PlayerInfoPanel::OpenHook = nullptr;
  SecondPanel::ShowPanelHook = nullptr;
  SecondPanel::ShowNoEnoughJadeHook = nullptr;
  SecondPanel::ShowNoEnoughLifeHook = nullptr;
  SecondPanel::ShowGetItemHook = nullptr;
  Data::PlayerData.reset();
  SaveHelper::Close();
}

// ---------------------------------------------------------------------------------- [SECTION] Screens

namespace {

int32_t Jade() { return P().GetItemNum(ConstDef::JadeId); }

// What the row of the record holds now (a copy: choosing a card empties the row).
std::vector<CardInfo> Row() { return P().CardData.Cards; }

// The forges the materials at hand allow in the open furnaces.
std::vector<ForgeChoice> ForgeChoices() {
  std::vector<ForgeChoice> out;
  SwordManager& swords = SwordManager::Instance();
  const std::vector<SwordInfo>& rack = swords.GetSwordList();
  // The number of swords the rack may hold, used below to see whether the new sword would push
  // another one out.
  const int32_t slots = P().GetItemNum(ConstDef::SoltId);
  for (const auto& [quality, stove] : ForgePanel::Stoves()) {
    if (!swords.IsStoveUnlock(quality)) continue;
    const int32_t cost = ForgePanel::RealCost(stove);
    if (Jade() < cost) continue;
    for (const cfg::Sword& kind : Config::Table().TbSword().DataList()) {
      // A furnace makes kinds of its own grade, and the recipe must fill its slots exactly.
      if (kind.Quality != quality || kind.Merge.size() != stove.Materials.size()) continue;
      // The recipe's entries in either order against the slots' material types.
      std::vector<int32_t> order = kind.Merge;
      // next_permutation runs upward and stops after the last order, so it has to start from the
      // sorted one or some orders would be missed. A recipe of 5, 2 is tried as 2, 5 and then as
      // 5, 2.
      std::sort(order.begin(), order.end());
      do {
        std::vector<int32_t> materials;
        std::vector<int32_t> usedSwords;
        std::map<int32_t, int32_t> usedItems;
        int64_t consumed = 0;
        bool fits = true;
        for (size_t slot = 0; slot < order.size() && fits; ++slot) {
          const int32_t want = order[slot];
          // A sword slot takes a sword of the wanted kind that no earlier slot has claimed, so a
          // recipe with the same kind twice needs two of them. What goes into the list is the rack
          // number, not the kind.
          if (stove.Materials[slot] == ForgePanel::SwordMaterial) {
            auto found = std::find_if(rack.begin(), rack.end(), [&](const SwordInfo& sw) {
              return sw.ProID == want && std::find(usedSwords.begin(), usedSwords.end(), sw.ID) == usedSwords.end();
            });
            if (found == rack.end()) fits = false;
            else {
              usedSwords.push_back(found->ID);
              materials.push_back(found->ID);
              consumed += SwordPower(found->ProID) + found->ExValue;
            }
          } else {
            // The count goes up with each slot that wants the item and is compared with the
            // holding. With one piece in hand and two slots asking for it, the first passes (1 < 1
            // is false) and the second fails (1 < 2).
            if (Config::Table().TbSword().GetOrDefault(want) || P().GetItemNum(want) < ++usedItems[want]) fits = false;
            materials.push_back(want);
          }
        }
        if (!fits) continue;
        ForgeChoice c{quality, kind.Id, materials, cost, !swords.IsUnlockSword(kind.Id), 0};
        // The new sword's power less what the forge eats: 300 against a consumed sword worth 120
        // is 180. If the full rack then loses one worth 80, the gain drops to 100.
        c.Gain = SwordPower(kind.Id) - consumed;
        // A full rack sells its weakest sword for the new one.
        if (static_cast<int32_t>(rack.size() - usedSwords.size()) >= slots) {
          // The maximum stands for no sword left to sell, in which case nothing is taken off.
          // Swords used as material are passed over, since they are gone already.
          int64_t weakest = std::numeric_limits<int64_t>::max();
          for (const SwordInfo& sw : rack)
            if (std::find(usedSwords.begin(), usedSwords.end(), sw.ID) == usedSwords.end())
              weakest = std::min(weakest, SwordPower(sw.ProID) + sw.ExValue);
          if (weakest != std::numeric_limits<int64_t>::max()) c.Gain -= weakest;
        }
        // The first order that fits is enough, so a kind is offered at most once per furnace, even
        // if other swords or another order would fit too.
        out.push_back(std::move(c));
        break;
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
  return out;
}

}  // namespace

// -------------------------------------------------------------------------------- [SECTION] A life

namespace {

// Plays one life. Play picks the next action, the action calls the rules and writes the matching
// taps, and Handle then settles whatever screens opened. The state and the runtime are borrowed
// and must outlive it.
class LifePlayer {
 public:
  LifePlayer(Simulator::State& s, engine::Runtime& runtime) : S(s), R(runtime) {}

  // The record's numbers that the row shows, taken while the life still holds them.
  void Snapshot() {
    // Once the game has stopped, the record may no longer hold the life's numbers, so the last
    // values taken are kept. Callers therefore take a snapshot before anything that can end the
    // life.
    if (S.LifeOver || !P().GameStart) return;
    S.Row.Turns = P().Time;
    S.Row.Realm = P().Level;
    S.Row.Trials = P().MonsterLevel;
    S.Row.Attack = PlayerManager::Instance().GetAttack();
  }

  void Emit(const nlohmann::json& command) {
    // Without a script this does nothing, so the play code can describe its taps unconditionally.
    if (S.Script) S.Script->Lines.push_back(command.dump());
  }
  void Tap(const std::string& address, double wait) {
    Emit({{"click", address}});
    Emit({{"advance", wait}});
  }
  void Unsupported(const std::string& why) {
    // The first reason stays; later ones are ignored.
    if (!S.Script || S.Script->Unsupported) return;
    S.Script->Unsupported = true;
    S.Script->Why = why;
  }
  // The record's numbers the screens must have reached too.
  void Check() {
    if (!S.Script) return;
    const PlayerData& p = P();
    // The names are the record's own field names, odd spellings included, and have to match them
    // exactly.
    const std::pair<const char*, int32_t> fields[] = {
        {"Time", p.Time},   {"Life", p.Life},     {"Exp", p.Exp},
        {"Level", p.Level}, {"LevelQulity", p.LevelQulity}, {"MonsterLevel", p.MonsterLevel},
        {"MonsterQuality", p.MonsterQuality}, {"ChallengeNum", p.ChallengeNum}, {"Attack", p.Attack}};
    for (const auto& [name, value] : fields) Emit({{"expect", {{"record", name}, {"is", value}}}});
  }

  void End(const std::string& why) {
    // The first reason wins. A life already ended as event keeps that word if a caller further up
    // tries to end it again.
    if (S.LifeOver) return;
    S.Row.End = why;
    S.LifeOver = true;
  }

  // The fight's playback on the virtual clock, one frame per due timer.
  double PlayBack() {
    PlayerManager& player = PlayerManager::Instance();
    // Adds up the time skipped, which Choose writes into the script so that a replay waits as long
    // as the fight lasted. The guard stops a playback that does not finish after 1000 steps.
    double played = 0;
    for (int guard = 0; player.IsPlayingBack() && guard < 1000; ++guard) played += R.SkipToNextDue(60.0);
    return played;
  }

  void Choose(const CardInfo& card, int index) {
    // Must be set before SelectCard, because the listener at the end of the fight looks the
    // monster up through it.
    S.FightCard = card;
    // Read before the card is played, so the test below speaks of the state in which the card was
    // chosen.
    const bool trial = CardManager::Instance().OnChallenge;
    Emit({{"click", "MainPanel/F_CardItem[" + std::to_string(index) + "]"}});
    CardManager::Instance().SelectCard(card);
    const double played = PlayBack();
    Emit({{"advance", played + 1.5}});
    if (trial) {
      // The result screen: confirming it ends the life after the last attempt.
      const bool death = S.TrialDeath;
      if (death) Check();
      Tap("FightResultPanel/F_ComfirmBtn", 1.5);
      if (!death) Check();
    }
    Handle();
  }

  // Every screen that opened, in order, until none is left.
  void Handle() {
    // Each pass deals with the first kind of screen waiting and then starts over, since settling
    // one can open another. A return to the menu comes first and drops the rest, and the end by
    // trial waits for events and shops.
    for (int guard = 0; guard < 1000; ++guard) {
      if (S.BackToMenu) {
        S.BackToMenu = false;
        End("event");
        return;
      }
      // These notices were answered when they opened; what is left is the tap for the script.
      for (; S.Dialogs > 0; --S.Dialogs) Tap("SecondPanel/F_ComfirmBtn", 0.8);
      PlayerManager::Instance().CheckOverSlot();
      if (S.OverSlot) {
        S.OverSlot = false;
        SwordManager& swords = SwordManager::Instance();
        // The must-sell choice lists the rack in order; it stays until the rack fits.
        while (static_cast<int32_t>(swords.GetSwordList().size()) > P().GetItemNum(ConstDef::SoltId) &&
               swords.GetSwordList().size() > 1) {
          // The policy is asked again after each sale, as the rack has changed. Rack numbers start
          // at 1 and the screen's places at 0, hence the minus one. The last sword is kept even if
          // the rack is still too large.
          const int32_t id = S.Player->SellOnOverflow();
          Tap("ChooseSwordPanel/F_Item[" + std::to_string(id - 1) + "]", 0.4);
          Tap("ChooseSwordPanel/F_Btn", 1.5);
          swords.SellSword(id);
        }
        continue;
      }
      if (!S.Events.empty()) {
        const int32_t id = S.Events.front();
        S.Events.pop_front();
        const cfg::Event* evt = Config::Table().TbEvent().GetOrDefault(id);
        if (!evt) continue;
        if (evt->Options.empty()) {
          // Without options, each page needs a tap. With options, the tap on the option replaces
          // the one on the last page, so the loop further down starts at 1: three pages take three
          // taps here and two there.
          for (size_t page = 0; page < EventPanel::SplitPages(evt->EventDesc, true).size(); ++page)
            Tap("EventPanel/F_Item", 0.4);
          Emit({{"advance", 2.5}});
          continue;
        }
        Snapshot();
        // An answer out of range is pulled to the nearest option, so −1 takes the first.
        const int k = std::clamp(S.Player->PickOption(*evt), 0, static_cast<int>(evt->Options.size()) - 1);
        const cfg::EventOption& option = evt->Options[static_cast<size_t>(k)];
        // The event screen: its pages, the option, the pages of its result.
        for (size_t page = 1; page < EventPanel::SplitPages(evt->EventDesc, true).size(); ++page)
          Tap("EventPanel/F_Item", 0.4);
        Tap("EventPanel/F_Item[" + std::to_string(k) + "]", 0.4);
        if (!option.ResultDesc.empty())
          for (size_t page = 0; page < EventPanel::SplitPages(option.ResultDesc, false).size(); ++page)
            Tap("EventPanel/F_Item", 0.4);
        Emit({{"advance", 2.5}});
        EventMgr::Instance().DealEventOption(option);
        // An option may turn the row into a fight: the player takes it or leaves it like any card.
        continue;
      }
      if (S.Shops > 0) {
        --S.Shops;
        Shop();
        continue;
      }
      if (S.TrialDeath) {
        S.TrialDeath = false;
        // The row needs its last numbers before FinishGame closes the life.
        Snapshot();
        Client::Instance().FinishGame();
        End("trial");
        return;
      }
      CheckFurnaces();
      return;
    }
  }

  // The shop: goods bought one by one (each asks to be confirmed), paid refreshes, then closed.
  void Shop() {
    // The counter is also the number of refreshes already paid in this visit, and both the draw of
    // goods and the next price depend on it.
    for (int32_t refresh = 0; refresh < 10; ++refresh) {
      std::vector<ShopChoice> set;
      const std::vector<const cfg::Goods*> goods = ShopPanel::DrawGoods(refresh);
      for (size_t i = 0; i < goods.size(); ++i) set.push_back({goods[i], ShopPanel::PriceAt(static_cast<int>(i), *goods[i])});
      std::vector<bool> bought(set.size(), false);
      for (int k; (k = S.Player->PickGoods(set, bought)) >= 0;) {
        // An index outside the set, goods already bought or a price above the jade at hand ends
        // the buying from this set, so a faulty choice cannot loop forever.
        if (k >= static_cast<int>(set.size()) || bought[static_cast<size_t>(k)] || Jade() < set[static_cast<size_t>(k)].Price) break;
        bought[static_cast<size_t>(k)] = true;
        Tap("ShopPanel/F_Select[" + std::to_string(k) + "]", 0.4);
        Tap("SecondPanel/F_ComfirmBtn", 1.5);
        ShopPanel::Deliver(*set[static_cast<size_t>(k)].Goods, set[static_cast<size_t>(k)].Price);
      }
      const int32_t price = ShopPanel::RefreshPrice(refresh);
      if (Jade() < price || !S.Player->Refresh(price)) break;
      Tap("ShopPanel/F_RefreshBtn", 0.6);
      P().AddItem(ConstDef::JadeId, -price);
      EventManger::Instance().Excute(ChangeAttributeEvent{});
    }
    Tap("ShopPanel/F_CloseBtn", 0.6);
  }

  // The forge screen: its furnace, then for each slot the picker's entry, then the forge button.
  void Forge() {
    // The forge screen is opened with the first forge and closed once at the end, so a turn
    // without forging writes no taps.
    bool open = false;
    for (int guard = 0; guard < 20 && !S.LifeOver; ++guard) {
      // Built anew on each pass, because a forge changes the rack, the materials and the jade that
      // the list is based on.
      std::vector<ForgeChoice> choices = ForgeChoices();
      const int k = S.Player->PickForge(choices);
      if (k < 0 || k >= static_cast<int>(choices.size())) break;
      const ForgeChoice& c = choices[static_cast<size_t>(k)];
      const ForgePanel::Stove& stove = ForgePanel::Stoves().at(c.Quality);
      if (!open) Tap("MainPanel/F_ForgeBtn", 0.5);
      open = true;
      // The furnace shown last stays shown when the forge opens again.
      for (; S.Stove < c.Quality; ++S.Stove) Tap("ForgePanel/F_RightBtn", 0.4);
      for (; S.Stove > c.Quality; --S.Stove) Tap("ForgePanel/F_LeftBtn", 0.4);
      for (size_t slot = 0; slot < c.Materials.size(); ++slot) {
        const int32_t type = stove.Materials[slot];
        // The place in the picker: rack number 4 is place 3, a rock is counted from MetalRockId,
        // and other materials use the first place.
        const int32_t entry = type == ForgePanel::SwordMaterial ? c.Materials[slot] - 1  // rack number → place
                              : type == ForgePanel::RockMaterial ? c.Materials[slot] - ConstDef::MetalRockId
                                                                 : 0;
        Tap("ForgePanel/F_ForgeItem[" + std::to_string(slot) + "]", 0.4);
        Tap("ForgePanel/F_SelectItem[" + std::to_string(entry) + "]", 0.4);
      }
      Tap("ForgePanel/F_ForgeBtn", 0.6);
      Tap("ForgeResultPanel/F_ComfirmBtn", 0.6);
      SwordManager::Instance().ForgeSword(c.Quality, stove.Materials, &c.Materials, c.Cost);
      // An over full rack or an opened event is settled before the next forge is weighed up.
      Handle();
    }
    if (open) Tap("ForgePanel/F_BackBtn", 0.6);
  }

  // The main screen's breakthrough button, the grade screen and the reward screen.
  void BreakThrough() {
    for (int guard = 0; guard < 10 && !S.LifeOver; ++guard) {
      const cfg::TbLevel& levels = Config::Table().TbLevel();
      int32_t need = levels.GetNextBreakNeed(P().Level, P().LevelQulity);
      if (need <= 0) return;  // no realm left to reach
      // The cut is a percentage: a need of 200 with a cut of 30 becomes 140. The product is formed
      // in 64 bits so that a large need cannot overflow, and the division drops fractions.
      const int32_t cut = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::ReduceLevelUpNeed, 0);
      // A reduction of the whole need or more makes the breakthrough free.
      need = std::max(need - static_cast<int32_t>(static_cast<int64_t>(need) * cut / 100), 0);
      if (P().Exp < need) return;
      const std::vector<int32_t> offered = LevelUpPanel::Grades();
      // The need above only opens the screen; each grade has a requirement of its own, which
      // decides what the policy may choose.
      std::vector<int32_t> affordable;
      for (int32_t g : offered)
        if (P().Exp >= LevelUpPanel::Requirement(g)) affordable.push_back(g);
      const int32_t grade = S.Player->PickGrade(offered, affordable);
      // Both −1 and a grade that cannot be paid for mean waiting.
      if (std::find(affordable.begin(), affordable.end(), grade) == affordable.end()) return;
      Tap("MainPanel/F_LevelUpBtn", 0.6);
      // The place is counted among the grades shown, not among the affordable ones, as the screen
      // lists those too that are out of reach.
      const auto at = std::find(offered.begin(), offered.end(), grade) - offered.begin();
      Tap("LevelUpPanel/F_Select[" + std::to_string(at) + "]", 0.6);
      PlayerManager::Instance().LevelUp(grade);
      // Drawn after LevelUp, so the level passed is the one just reached.
      const std::vector<ItemInfo> offers = LevelUpRewardPanel::DrawOffers(P().Level);
      if (!offers.empty()) {
        const int k = std::clamp(S.Player->PickReward(offers), 0, static_cast<int>(offers.size()) - 1);
        Tap("LevelUpRewardPanel/F_Select[" + std::to_string(k) + "]", 2.5);
        PlayerManager::Instance().TakeLevelUpReward(offers[static_cast<size_t>(k)]);
      }
      PlayerManager::Instance().CheckFinishEvent();
      EventManger::Instance().Excute(ChangeAttributeEvent{});
      Handle();
    }
  }

  void CheckFurnaces() {
    for (int32_t furnace = 2; furnace <= 4; ++furnace) {
      if (S.FurnaceOpen[static_cast<size_t>(furnace)] || !SwordManager::Instance().IsStoveUnlock(furnace)) continue;
      S.FurnaceOpen[static_cast<size_t>(furnace)] = true;
      // Counted from the start of the campaign: 140 turns in earlier lives and turn 25 of this one
      // give 165. Without a running game, only the earlier lives count.
      S.Counts->FurnaceOpenTurn[furnace].push_back(S.CampaignTurns + (P().GameStart ? P().Time : 0));
    }
  }

  void Play() {
    while (!S.LifeOver) {
      // Taken at the top of each round, so the row is up to date if a step below ends the life.
      Snapshot();
      if (P().Time >= Simulator::TurnCap) {
        Client::Instance().FinishGame();
        End("cap");
        break;
      }
      Handle();
      if (S.LifeOver) break;
      // Forging goes before the breakthrough, so a new sword that lowers the needed experience can
      // help in the same round.
      Forge();
      BreakThrough();
      if (S.LifeOver) break;
      CardManager& cards = CardManager::Instance();
      std::vector<CardInfo> row = Row();
      if (!row.empty() && !cards.OnChallenge) {
        // A negative answer leaves the row and falls through to the trial or to cultivating.
        const int k = S.Player->PickCard(row);
        if (k >= 0 && k < static_cast<int>(row.size())) {
          Choose(row[static_cast<size_t>(k)], k);
          continue;
        }
      }
      // With no life left the trial is taken without asking the policy. If there is no trial or it
      // does not start, the life ends below as stuck.
      const cfg::Monster* trial = TrialMonster();
      if (trial && (P().Life <= 0 || S.Player->TakeTrial(EstimateDamage(*trial, true), trial->Hp))) {
        Tap("MainPanel/F_LawBtn", 0.5);
        Tap("SecondPanel/F_ComfirmBtn", 1);
        cards.ChallengeLawCard();
        if (cards.OnChallenge && !P().CardData.Cards.empty()) {
          Choose(P().CardData.Cards.front(), 0);
          continue;
        }
      }
      if (P().Life <= 0) {
        // Nothing is left to do: the summary screen ends the life.
        Unsupported("the summary screen");
        Client::Instance().FinishGame();
        End("stuck");
        break;
      }
      Tap("MainPanel/F_CultivateBtn", 1);
      // A refused turn deals no cards, so the loop starts over without counting the row.
      if (!PlayerManager::Instance().Cultivate()) continue;
      for (const CardInfo& card : P().CardData.Cards) {
        // Counts what was dealt, whether or not it is taken later. The card type serves as the
        // index, so its values must lie between 0 and 3.
        ++S.Counts->CardsDealt[static_cast<size_t>(card.CardType)];
        if (card.CardType == CardType::Event) ++S.Counts->EventsDealt[card.ProId];
      }
    }
  }

  Simulator::State& S;
  engine::Runtime& R;
};

}  // namespace

// ----------------------------------------------------------------------------- [SECTION] Campaign

CampaignResult Simulator::PlayCampaign(Policy& policy, uint32_t seed, int32_t campaign, int32_t lives,
                                       const std::function<void()>& onLife, LifeScript* script) {
  State& s = *_S;
  CampaignResult result;
  // A fresh install: no unlocks, no lives behind.
  Data::PlayerData = std::make_unique<PlayerData>();
  // The policy and the tally are borrowed for this call. Both pointers are cleared before the
  // return, because the tally sits in the local result.
  s.Player = &policy;
  s.Counts = &result.Counts;
  s.CampaignTurns = 0;
  // Cleared per campaign and not per life, so the tally notes the first opening across its lives.
  s.FurnaceOpen.fill(false);
  for (int32_t life = 1; life <= lives; ++life) {
    s.Events.clear();
    s.Shops = 0;
    s.Dialogs = 0;
    s.OverSlot = s.TrialDeath = s.BackToMenu = false;
    s.LifeOver = false;
    s.Row = LifeRow{};
    s.Row.Campaign = campaign;
    s.Row.Life = life;

    // The talent screen: the sword offer and the life's seed come from the ordinary random source.
    const int32_t lifeSeed = LifeSeed(seed, campaign, life);
    // The rules and the policy have separate generators started from the same number, so a policy
    // that draws more does not shift the game's own draws. The sword offer is drawn before the
    // number passed to BeginLife, and swapping them would change both.
    RandomHelper::Initialize(lifeSeed);
    policy.Seed(lifeSeed);
    const std::vector<int32_t> offer = ChooseAttributePanel::DrawSwordOffer();
    // An empty offer gives −1, which is passed on as sword 0; otherwise the answer is pulled into
    // range.
    const int k = offer.empty() ? -1 : std::clamp(policy.StartSword(offer), 0, static_cast<int>(offer.size()) - 1);
    const std::array<int32_t, 3> points = policy.Attributes(ChooseAttributePanel::StartPoint);
    std::copy(points.begin(), points.end(), s.Row.Points);
    Client::Instance().FinishGame();
    // Zero is the base while the life is set up. The real holding replaces it afterwards, so later
    // differences are measured from what the life starts with.
    s.Jade = 0;
    ChooseAttributePanel::BeginLife(points, k < 0 ? 0 : offer[static_cast<size_t>(k)],
                                    RandomHelper::NextInt(std::numeric_limits<int32_t>::max()));
    s.Jade = P().GetItemNum(ConstDef::JadeId);
    LifePlayer player(s, s.Runtime);
    // The opening event can already end the life, so the first numbers are taken before it.
    player.Snapshot();
    PlayerManager::Instance().CheckStartEvent();
    player.Handle();
    // The script continues the life from the menu once its opening is over.
    s.Script = life == 1 ? script : nullptr;
    s.Stove = ForgePanel::_SelectStove;
    if (s.Script) s.Script->Record = P().ToJsonText();
    player.Play();
    if (s.Script && !s.LifeOver) player.Unsupported("a life that did not end");
    // A replay must arrive at the same end, with no game running.
    if (s.Script) player.Emit({{"expect", {{"record", "GameStart"}, {"is", false}}}});
    s.Script = nullptr;
    // Let anything still scheduled for the life (a save) run before the next begins.
    s.Runtime.SkipToNextDue(1.0);

    s.Row.SwordsUnlocked = static_cast<int32_t>(P().SwordData.UnlockList.size());
    // Added once the life is over. Earlier, CheckFurnaces would count the turns of the running
    // life twice.
    s.CampaignTurns += s.Row.Turns;
    result.Lives.push_back(s.Row);
    if (onLife) onLife();
  }
  s.Player = nullptr;
  s.Counts = nullptr;
  return result;
}

}  // namespace sim
