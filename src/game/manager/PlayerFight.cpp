// Fights: the strike rule of one sword, the settlement of a whole fight, its timed playback and its end.
//
// [SECTION] One strike
// [SECTION] A fight
// [SECTION] Playback and the end of a fight
#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "framework/Log.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/CardManager.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"

namespace {

// Monsters of this grade shrug off execution, percentage, realm-suppression and low-realm strikes.
constexpr int32_t ImmuneQuality = 999;

// value × attack / 100, the form of every per-cent bonus of a strike; strike damage is formed in 64
// bits, wrapping rather than overflowing.
int64_t PercentOf(int64_t value, int64_t attack) { return WrapMul64(value, attack) / 100; }

}  // namespace

// [SECTION] One strike

SwordAttackEvent PlayerManager::DoAttack(SwordInfo& sword, CardInfo& cardInfo, const cfg::Monster& monsterPro,
                                         const std::vector<SwordAttackEvent>& attackList) {
  using E = cfg::Effect;
  using rules::WrapMul;
  SwordManager& swords = SwordManager::Instance();
  PlayerData& p = rules::Record();
  const cfg::Sword* pro = SwordManager::GetSwordPro(sword);
  const bool immune = monsterPro.Quality == ImmuneQuality;
  const bool lowerMonster = p.Level > monsterPro.MonsterLevel;

  const int64_t attack = GetAttack();
  int64_t damage = pro ? PercentOf(pro->Attack, attack) : 0;
  bool crit = false, superCrit = false, levelKill = false, behead = false;
  // A pending vulnerability mark taken up by this strike: doubled, and a crit.
  auto takePendingMark = [&] {
    if (cardInfo.ExValue != 1) return;
    damage = WrapMul64(damage, 2);
    crit = true;
    cardInfo.ExValue = 0;
  };

  switch (pro ? pro->Effect : static_cast<E>(0)) {
    case E::Cultivate_AddDamage:
    case E::Immolate:
      damage = WrapAdd64(damage, PercentOf(sword.ExValue, attack));
      break;
    case E::NoAttack_AddDamage:
      damage = WrapAdd64(damage, PercentOf(sword.ExValue, attack));
      if (!immune) swords.TriggerSwordEffect(sword, 1);
      break;
    case E::Limit_AttackCount:
      sword.ExValue = rules::WrapAdd(sword.ExValue, 1);
      break;
    case E::RockToDamage:
      damage = WrapAdd64(damage, WrapMul64(WrapMul64(GetValue(pro->EffectValue), attack), pro->EffectValue2) / 100);
      break;
    case E::AddElementDamage:
      damage = WrapAdd64(damage, WrapMul64(WrapMul64(swords.GetElementSwordNum(), attack), pro->EffectValue2) / 100);
      break;
    case E::Sword_AddDamage:
      if (swords.GetSwordNum(pro->EffectValue) >= 1) damage = WrapAdd64(damage, PercentOf(pro->EffectValue2, attack));
      break;
    case E::Attack_AddDamage:
      damage = WrapAdd64(damage, WrapMul64(WrapMul64(static_cast<int64_t>(attackList.size()), attack), pro->EffectValue) / 100);
      break;
    case E::TotalSwordDamage: {
      int64_t dealt = 0;
      for (const SwordAttackEvent& strike : attackList) dealt = WrapAdd64(dealt, strike.Damage);
      int32_t share = rules::Low32(WrapMul64(dealt, pro->EffectValue) / 100);
      damage = std::max<int64_t>(attack, share);
      break;
    }
    case E::ProbalityCrit: {
      int32_t r = DeterministicRandomUtil::NextInt(0, 100, GetRandomParams(sword.ID));
      int32_t chance = rules::WrapAdd(pro->EffectValue, WrapMul(GetValue(ConstDef::LuckyId), Config::LuckToCritProbility()));
      crit = r < chance;
      if (crit) damage = WrapMul64(damage, 2);
      break;
    }
    case E::LifeToCrit:
      if (p.Life > pro->EffectValue) {
        damage = WrapMul64(damage, 2);
        crit = true;
        p.Life = rules::WrapSub(p.Life, 1);
      }
      break;
    case E::EasyHurt:
      crit = cardInfo.ExValue == 1;
      if (crit) damage = WrapMul64(damage, 2);
      cardInfo.ExValue = 2;  // the mark; turned into a pending one below
      break;
    case E::Beheaded:
      if (!immune) {
        takePendingMark();
        if (cardInfo.Value <= WrapMul(monsterPro.Hp, pro->EffectValue) / 100) {
          behead = damage < cardInfo.Value;
          damage = std::max<int64_t>(damage, cardInfo.Value);
        }
      }
      break;
    case E::PercentageAttack:
      if (!immune) {
        takePendingMark();
        damage = std::max<int64_t>(damage, WrapMul(cardInfo.Value, pro->EffectValue) / 100);
      }
      break;
    case E::LevelKill:
      if (!immune && lowerMonster) {
        damage = cardInfo.Value;
        levelKill = true;
      }
      break;
    case E::LowLevelAttack:
      if (!immune && lowerMonster) {
        int32_t steps = rules::WrapAdd(rules::WrapSub(p.Level, monsterPro.MonsterLevel), 1);
        int32_t multiplier = WrapMul(pro->EffectValue, steps) / 100;
        damage = WrapMul64(damage, multiplier);
        crit = true;
      }
      break;
    // These two show a bonus in the sword's damage line; the strike deals that same bonus.
    case E::AttributeToDamage:
      damage = WrapAdd64(damage, PercentOf(WrapMul(GetValue(pro->EffectValue), pro->EffectValue2), attack));
      break;
    case E::Reincarnation_AddDamage:
      damage = WrapAdd64(damage, PercentOf(GetValue(pro->EffectValue), attack));
      break;
    default:
      break;
  }

  // The mark placed by a vulnerability strike becomes pending; a pending one doubles this strike,
  // and a crit doubled again this way is a super crit.
  if (cardInfo.ExValue == 2) {
    cardInfo.ExValue = 1;
  } else if (cardInfo.ExValue == 1) {
    cardInfo.ExValue = 0;
    superCrit = crit;
    crit = true;
    damage = WrapMul64(damage, 2);
  }

  // Taken whole, not cut to 32 bits (where 3e9 damage would heal the monster), and clamped: a huge
  // strike kills, and a trial's running sum never wraps.
  cardInfo.Value = CardManager::Instance().OnChallenge ? ClampedAdd32(cardInfo.Value, damage)
                                                       : ClampedSub32(cardInfo.Value, damage);
  return SwordAttackEvent{.Damage = damage,
                          .SwrodId = sword.ID,
                          .IsCrit = crit,
                          .IsSuperCrit = superCrit,
                          .IsEasyHurt = false,
                          .IsLevelKill = levelKill,
                          .IsBeHead = behead,
                          .CardValue = cardInfo.Value};
}

// [SECTION] A fight

bool PlayerManager::SettleAttack(FightRecord& fight) {
  using rules::WrapAdd;
  CardInfo& card = fight.Card;
  const cfg::Monster* monster = Config::Table().TbMonster().GetOrDefault(card.ProId);
  if (!monster) {
    Log::Error("DoAttack: no monster " + std::to_string(card.ProId));
    return false;
  }
  PlayerData& p = rules::Record();
  SwordManager& swords = SwordManager::Instance();
  const bool trial = CardManager::Instance().OnChallenge;
  fight.Defeat = false;
  rules::Raise(BeginAttackEvent{});
  std::vector<SwordAttackEvent>& strikes = *fight.Strikes;
  strikes.clear();

  // In a heaven trial the card counts the damage dealt, so "fallen" means nothing until every sword
  // has struck: only a normal fight stops at the kill.
  auto strike = [&](SwordInfo& sword) {
    SwordAttackEvent result = DoAttack(sword, card, *monster, strikes);
    strikes.push_back(result);
    if (!trial) fight.Defeat = result.CardValue < 1;
  };

  // Realm suppression strikes first, before the rack's turns.
  if (p.Level > monster->MonsterLevel && !trial) {
    PooledList<SwordInfo*> suppressors = swords.GetEffectSword(cfg::Effect::LevelKill);
    if (!suppressors.empty()) strike(*suppressors[0]);
  }
  std::vector<SwordInfo>& rack = swords.GetSwordList();
  for (size_t i = 0; i < rack.size(); ++i) {
    if (fight.Defeat) {
      // Only the first sword that missed its turn gathers the missed-turn bonus.
      if (swords.GetSwordEffect(rack[i], false) == cfg::Effect::NoAttack_AddDamage) swords.TriggerSwordEffect(rack[i], 0);
      break;
    }
    strike(rack[i]);
  }
  // A trial is passed when this fight's strikes together reach the monster's health; one that dealt
  // nothing is not passed, whatever the health says.
  if (trial) fight.Defeat = card.Value >= std::max(monster->Hp, 1);

  EndAttackEvent& end = fight.End;
  end = EndAttackEvent{};
  end.IsWin = fight.Defeat;
  end.IsChallenge = trial;
  end.EventId = fight.Defeat ? monster->WinEventId : monster->FaildEventId;
  end.AddLife = 0;
  end.DropItems.reset();

  const int32_t maxQuality = Config::MaxMonsterQuality();
  if (fight.Defeat) {
    if (monster->DropProbility > 0 && !monster->DropItem.empty()) {
      int32_t bonus = swords.GetSwordEffectValue(cfg::Effect::AddDropRock, 0);
      int32_t r = DeterministicRandomUtil::NextInt(0, 100, GetRandomParams());
      if (r < WrapAdd(monster->DropProbility, bonus)) {
        int32_t total = monster->GetDropPrecent();
        int32_t k = rules::DrawBelow(total, rules::WrapMul(GetRandomParams(), total));
        ItemInfo item = monster->RandomDropItem(k);
        end.DropItems = std::vector<ItemInfo>{item};
        // No reward flight here: the main screen presents the fight's outcome.
        p.AddItem(item);
      }
    }
    if (monster->Quality <= maxQuality) p.MonsterQuality = std::max(p.MonsterQuality, monster->Quality);
    if (!trial) swords.TriggerSwordEffect(0, {cfg::Effect::KillAddLife});
  } else if (monster->Quality <= maxQuality) {
    p.MonsterQuality = std::min(p.MonsterQuality, rules::WrapSub(monster->Quality, 1));
  }

  if (trial) {
    if (fight.Defeat) {
      int32_t life = Config::GetChallengeLife(monster->MonsterLevel);
      p.Life = WrapAdd(p.Life, life);
      end.AddLife = life;
      p.MonsterLevel = WrapAdd(p.MonsterLevel, 1);
      p.MonsterQuality = 0;
      p.ChallengeNum = 0;
      swords.TriggerSwordEffect(0, {cfg::Effect::Challenge_AddAttribute});
    } else {
      p.ChallengeNum = WrapAdd(p.ChallengeNum, 1);
      if (rules::WrapSub(Config::MaxChallengeNum(), p.ChallengeNum) <= 0) p.GameStart = false;
      // A lost attempt must survive the game being closed during the playback.
      Data::SaveData();
    }
  }
  CardManager::Instance().FinishAttack();
  return true;
}

// [SECTION] Playback and the end of a fight

void PlayerManager::DoAttack(const CardInfo& cardInfo) {
  auto fight = std::make_shared<FightRecord>();
  fight->Card = cardInfo;
  if (!SettleAttack(*fight)) return;
  PlayBack(std::move(fight));
}

void PlayerManager::PlayBack(std::shared_ptr<FightRecord> fight) {
  if (!engine::Runtime::HasCurrent()) {
    Log::Warning("DoAttack: no engine clock, the fight is shown at once");
    for (const SwordAttackEvent& strike : fight->Strikes) rules::Raise(strike);
    EndAttack(fight->Defeat, fight->Card, fight->Strikes, fight->End);
    return;
  }
  if (Data::BSkipFight()) {
    // Settled on the next frame rather than inside the tap, so the row's own reaction to the chosen
    // card comes first, as it does when the fight is played.
    auto timer = std::make_shared<engine::TimerId>(0);
    *timer = engine::Runtime::Current().GetScheduler().Repeat(
        0,
        [this, fight, timer] {
          if (_Playback == *timer) _Playback = 0;
          for (const SwordAttackEvent& strike : fight->Strikes) rules::Raise(strike);
          EndAttack(fight->Defeat, fight->Card, fight->Strikes, fight->End);
        },
        nullptr, 0, 1);
    _Playback = *timer;
    return;
  }
  // One timer for the whole playback: its firings do not drift, so the n-th strike lands exactly
  // 0.5 + 1.2·n s after the start, and the last firing ends the fight.
  auto firing = std::make_shared<size_t>(0);
  auto timer = std::make_shared<engine::TimerId>(0);
  int count = static_cast<int>(fight->Strikes.size()) + 1;
  *timer = engine::Runtime::Current().GetScheduler().Repeat(
      StrikeInterval,
      [this, fight, firing, timer] {
        size_t index = (*firing)++;
        if (index < fight->Strikes.size()) {
          rules::Raise(fight->Strikes[index]);
          return;
        }
        if (_Playback == *timer) _Playback = 0;
        EndAttack(fight->Defeat, fight->Card, fight->Strikes, fight->End);
      },
      nullptr, FirstStrikeDelay, count);
  _Playback = *timer;
}

void PlayerManager::EndAttack(bool defeat, const CardInfo& cardInfo, PooledList<SwordAttackEvent>& attackList,
                              const EndAttackEvent& endEvt) {
  attackList.Release();
  if (endEvt.IsChallenge) rules::Raise(ChallengeLawFinishEvent{});
  if (endEvt.EventId > 0) EventMgr::Instance().TriggerEvent(endEvt.EventId);
  rules::Raise(endEvt);
  SwordManager::Instance().TriggerSwordEffect(0, {cfg::Effect::Limit_AttackCount});
}
