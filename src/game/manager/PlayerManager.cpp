// The player's progression: values by item id, attack, cultivation, breakthroughs, item grants and
// their display, the story events that fire on their own, and the turn's draw ids.
#include "game/manager/PlayerManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Runtime.h"

#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/AttributeManager.h"
#include "game/manager/CardManager.h"
#include "game/manager/EventMgr.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/SecondPanel.h"

void PlayerManager::InitMgr() {
  // LevelUp sets this mark and TakeLevelUpReward clears it. It lives in the record, so a life
  // entered with the choice still open returns to the reward screen instead of checking for
  // events.
  if (rules::HasRecord() && rules::Record().LevelUpRewardDue) LevelUpRewardPanel::Open();
  else CheckFinishEvent();
}

void PlayerManager::ClearMgr() {
  if (rules::HasRecord()) rules::Record().ItemData.ItemList.clear();
  // A fight still being shown belongs to the life that ends; its end must not land in the next one.
  if (_Playback != 0 && engine::Runtime::HasCurrent()) engine::Runtime::Current().GetScheduler().Cancel(_Playback);
  // Zero is the "no fight playing" value that IsPlayingBack tests, so it is restored even when
  // there was no engine to cancel a timer on.
  _Playback = 0;
}

// Asking for AttackId runs GetAttack, which calls back here for FightId; that case reads the
// attribute directly, so GetAttack must not ask for AttackId itself.
int32_t PlayerManager::GetValue(int32_t id) {
  PlayerData& p = rules::Record();
  AttributeManager& attributes = AttributeManager::Instance();
  switch (id) {
    case ConstDef::LifeId: return p.Life;
    case ConstDef::TalentId: return attributes.GetAttribute(AttributeType::Talent);
    case ConstDef::FightId: return attributes.GetAttribute(AttributeType::Fight);
    case ConstDef::LuckyId: return attributes.GetAttribute(AttributeType::Lucky);
    case ConstDef::TimeId: return p.Time;
    case ConstDef::ReincarnationId: return p.Reincarnation;
    case ConstDef::AttackId: return GetAttack();
    case ConstDef::SwordNum: return static_cast<int32_t>(p.SwordData.SwordList.size());
    case ConstDef::ReincarnationDamage: return p.ReincarnationSwordDamage;
    // Experience (9) and extra attack (27) are read from the item list too, not from their fields.
    default: return p.GetItemNum(id);
  }
}

// Only the base attack is scaled; ExtraAttack is added flat. With Attack 50, ExtraAttack 7, rack
// bonus 10, fighting power 5 and a factor of 2, percent is 20 and the result is 57 + 10 = 67. The
// division drops fractions.
int32_t PlayerManager::GetAttack() {
  using rules::WrapAdd, rules::WrapMul;
  const PlayerData& p = rules::Record();
  int32_t bonus = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::Attribute_AddAttack, 0);
  int32_t fight = GetValue(ConstDef::FightId);
  int32_t percent = WrapAdd(bonus, WrapMul(fight, Config::FightAddAttackPercent()));
  return WrapAdd(WrapAdd(p.Attack, p.ExtraAttack), WrapMul(p.Attack, percent) / 100);
}

bool PlayerManager::Cultivate() {
  if (CardManager::Instance().OnChallenge) {
    AutoTipPanel::ShowTip("天道试炼中，无法修炼");
    return false;
  }
  PlayerData& p = rules::Record();
  if (p.Life <= 0) {
    SecondPanel::ShowNoEnoughLife();
    return false;
  }
  // Time moves first because it is the draw id: the event check below then draws for the new turn.
  // A life of 1 still buys a turn and leaves 0, which the next call refuses.
  p.Time = rules::WrapAdd(p.Time, 1);
  p.Life = rules::WrapSub(p.Life, 1);
  // Talent is read before the cultivation sword effects run, so anything they change counts from
  // the next turn.
  p.Exp = rules::WrapAdd(p.Exp, AttributeManager::Instance().GetAttribute(AttributeType::Talent));
  SwordManager::Instance().TriggerSwordEffect(
      0, {cfg::Effect::Cultivate_AddAttribyte, cfg::Effect::Cultivate_AddDamage});
  rules::Raise(CultivateFinish{});
  CheckEvent();
  rules::NoticeSave();
  return true;
}

void PlayerManager::AddItem(int32_t itemId, int32_t itemNum) {
  ItemInfo info(itemId, itemNum);
  // The record changes before the display, so listeners of ChangeAttributeEvent already read the
  // new amount.
  rules::Record().AddItem(info);
  ShowGetItem(info);
}

void PlayerManager::ShowGetItem(const ItemInfo& itemInfo) {
  AutoTipPanel::ShowReward({itemInfo});
  rules::Raise(ChangeAttributeEvent{.AttributeId = itemInfo.ItemId});
  rules::NoticeSave();
}

void PlayerManager::CheckOverSlot() {
  // A full rack is allowed: 5 swords in 5 slots open nothing, a sixth does.
  if (GetValue(ConstDef::SwordNum) > GetValue(ConstDef::SoltId)) ChooseSwordPanel::ShowOverSolt();
}

void PlayerManager::CheckEvent() {
  PooledList<const cfg::Event*> fitting = EventMgr::Instance().GetFitEventList(true);
  if (fitting.empty()) return;

  // Event id -> chance, in order of first appearance; a repeated id takes the later chance.
  PooledList<std::pair<int32_t, int32_t>> chances = ListPool<std::pair<int32_t, int32_t>>::Get();
  int32_t sum = 0;
  const cfg::Event* certain = nullptr;
  for (const cfg::Event* evt : fitting) {
    auto same = std::find_if(chances.begin(), chances.end(), [evt](const auto& c) { return c.first == evt->Id; });
    if (same != chances.end()) same->second = evt->TriggerProbility;
    else chances->emplace_back(evt->Id, evt->TriggerProbility);
    sum = rules::WrapAdd(sum, evt->TriggerProbility);
    // The strict comparison keeps the earliest event on a tie: chances 100, 120, 120 select the
    // second.
    if (evt->TriggerProbility >= 100 && (!certain || evt->TriggerProbility > certain->TriggerProbility)) certain = evt;
  }

  std::optional<int32_t> chosen;
  if (certain) {
    chosen = certain->Id;
  } else {
    int32_t r = rules::DrawBelow(sum, GetRandomParams());
    int32_t chance = 0;
    // Walks the chances, using up r until it falls within one. With chances 30 and 50 and r = 40,
    // the first leaves r = 10 and the second is picked.
    for (const auto& [id, probability] : chances) {
      if (probability < r) {
        r -= probability;
        continue;
      }
      chosen = id;
      // Kept for the confirming draw: a chance of 50 fires on 0 to 49, and a picked event of
      // chance 0 never fires.
      chance = probability;
      break;
    }
    // Same id as the pick, so this comes from the same generator state.
    if (chosen && DeterministicRandomUtil::NextInt(0, 100, GetRandomParams()) >= chance) chosen.reset();
  }
  if (chosen) EventMgr::Instance().TriggerEvent(*chosen);
}

void PlayerManager::CheckStartEvent() {
  const PlayerData& p = rules::Record();
  if (p.Reincarnation == 1 && p.Time == 0) CheckEvent();
}

void PlayerManager::CheckFinishEvent() {
  if (rules::Record().Level == Config::MaxLevel()) CheckEvent();
}

void PlayerManager::LevelUp(int32_t quality) {
  using rules::WrapAdd, rules::WrapMul, rules::WrapSub;
  PlayerData& p = rules::Record();
  // The row is looked up before anything changes, so a missing one leaves the record untouched.
  // Experience is not compared with the need here; the caller must have done that.
  const cfg::Level* row = Config::Table().TbLevel().GetLevelCfg(WrapAdd(p.Level, 1), quality);
  if (!row) return;
  p.Level = WrapAdd(p.Level, 1);
  p.LevelQulity = quality;
  p.Attack = WrapAdd(p.Attack, row->Attack);
  const int32_t need = row->Need;
  // A per cent of the need: need 200 with a reduction of 30 costs 140, while 120 would give -40
  // and is raised to 0.
  const int32_t reduce = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::ReduceLevelUpNeed, 0);
  // Reductions of the whole need or more make the breakthrough free; they never pay experience out.
  p.Exp = WrapSub(p.Exp, std::max(WrapSub(need, WrapMul(need, reduce) / 100), 0));
  p.LevelUpRewardDue = true;
  SwordManager::Instance().TriggerSwordEffect(0, {cfg::Effect::LevelUP_AddAttribute});
  rules::Raise(LevelUpEvent{});
  rules::NoticeSave();
}

void PlayerManager::TakeLevelUpReward(const ItemInfo& reward) {
  // Cleared before AddItem because that call ends by requesting the save; a save holding the grant
  // with the mark still set would make InitMgr offer the reward again.
  rules::Record().LevelUpRewardDue = false;
  AddItem(reward.ItemId, reward.ItemNum);
}

// Constant within a turn, so two draws over the same range with this id give the same number.
int32_t PlayerManager::GetRandomParams() { return rules::Record().Time; }

// Separates draws made in one turn: at Time 3, param 4 gives 3 × 2000 = 6000 and param 5 gives
// 6003. At Time 0 every param gives 0.
int32_t PlayerManager::GetRandomParams(int32_t param) {
  return rules::WrapMul(rules::Record().Time, rules::WrapAdd(param, 1996));
}
