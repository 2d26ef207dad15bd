// The sword-effect machinery: rack totals, the actions effects take at fixed moments, counts of
// swords on the rack, and the damage line a sword shows.
#include "game/manager/SwordManager.h"

#include <algorithm>

#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"

namespace {

bool IsElementSword(int32_t proId) { return (proId >= 201 && proId <= 205) || (proId >= 301 && proId <= 305); }

}  // namespace

const cfg::Sword* SwordManager::GetSwordPro(const SwordInfo& sword) {
  return Config::Table().TbSword().GetOrDefault(sword.ProID);
}

// The total is built in one pass over the rack, in rack order. effectParams is read only for
// AddAttribute, and sums and products wrap at 32 bits.
int32_t SwordManager::GetSwordEffectValue(cfg::Effect effect, int32_t effectParams) {
  using E = cfg::Effect;
  PlayerManager& player = PlayerManager::Instance();
  int32_t total = 0;
  for (const SwordInfo& sword : Rack()) {
    const cfg::Sword* pro = GetSwordPro(sword);
    if (!pro || pro->Effect != effect) continue;
    switch (effect) {
      case E::AddAttribute:
        if (pro->EffectValue == effectParams) total = rules::WrapAdd(total, pro->EffectValue2);
        break;
      // Values 80 and 90 give 80 × 1 = 80, then 90 × 80 = 7200. With no such sword the total stays
      // 0, not 1, so a caller has to treat 0 as "no reduction" before multiplying by it.
      case E::ReduceForgeCost:
        // Each further sword multiplies what the ones before it give.
        total = rules::WrapMul(pro->EffectValue, total > 1 ? total : 1);
        break;
      // EffectValue is an item id for this effect, so letting it reach the default case would add
      // an id as if it were an amount. The bonus is worked out per sword in GetSwordAttack
      // instead.
      case E::RockToDamage:
        break;
      // EffectValue names an item here, and what is added is the player's current value of that
      // item.
      case E::Reincarnation_AddDamage:
        total = rules::WrapAdd(total, player.GetValue(pro->EffectValue));
        break;
      case E::Attribute_AddAttack:
        // Attack measured in attack would ask for itself without end; such a sword adds nothing.
        if (pro->EffectValue != ConstDef::AttackId)
          total = rules::WrapAdd(total, rules::WrapMul(player.GetValue(pro->EffectValue), pro->EffectValue2));
        break;
      default:
        total = rules::WrapAdd(total, pro->EffectValue);
        break;
    }
  }
  return total;
}

void SwordManager::TriggerSwordEffect(int32_t effectParams, const std::vector<cfg::Effect>& effects) {
  // Walked by position on the live rack: an action may take its own sword off the rack (the swords
  // behind it then move up one place, so the same position is looked at again), and a copy of the
  // rack would hold numbers that such a removal has made stale.
  if (!rules::HasRecord()) return;
  std::vector<SwordInfo>& rack = Rack();
  for (size_t i = 0; i < rack.size();) {
    SwordInfo& sword = rack[i];
    const cfg::Sword* pro = GetSwordPro(sword);
    if (!pro || std::find(effects.begin(), effects.end(), pro->Effect) == effects.end()) {
      // A kind missing from the table is passed over just like one whose effect was not asked for.
      ++i;
      continue;
    }
    // Copied before the action: if the sword removes itself, the reference then points at
    // whichever sword moved into the slot, or past the end of the rack.
    int32_t id = sword.ID;
    size_t before = rack.size();
    if (TriggerSwordEffect(sword, effectParams)) rules::Raise(SwordEffectEvent{.Id = id});
    // On a rack of three, if the sword at position 1 removes itself, the size drops from 3 to 2, i
    // stays 1, and the former third sword is looked at next.
    if (rack.size() >= before) ++i;
  }
}

// The sword must be an element of the live rack, because the Limit_AttackCount case removes it by
// number and the reference must not be used after that. effectValue matters only to
// NoAttack_AddDamage.
bool SwordManager::TriggerSwordEffect(SwordInfo& sword, int32_t effectValue) {
  using E = cfg::Effect;
  const cfg::Sword* pro = GetSwordPro(sword);
  if (!pro) return false;
  switch (pro->Effect) {
    case E::LevelUP_AddAttribute:
    case E::Challenge_AddAttribute:
      PlayerManager::Instance().AddItem(pro->EffectValue, pro->EffectValue2);
      return true;
    case E::Cultivate_AddAttribyte:
    case E::Reincarnation_AddDamage:
      // This goes straight to the record, whereas the case above goes through PlayerManager; the
      // two routes are not interchangeable without checking what PlayerManager does beyond the
      // record.
      rules::Record().AddItem(pro->EffectValue, pro->EffectValue2);
      return true;
    case E::Cultivate_AddDamage:
      // The bonus builds up on this one sword, not on its kind, so two swords of the same kind can
      // show different damage.
      sword.ExValue = rules::WrapAdd(sword.ExValue, pro->EffectValue);
      return true;
    case E::Limit_AttackCount:
      // ExValue is compared here but not raised; the counting has to happen before this call. With
      // EffectValue 3 the sword goes once ExValue is 3 or more. The result is false even when it
      // is removed, so the walk raises no SwordEffectEvent for it.
      if (sword.ExValue >= pro->EffectValue) RemoveSword(sword.ID);
      return false;
    case E::KillAddLife:
      PlayerManager::Instance().AddItem(ConstDef::LifeId, pro->EffectValue);
      return true;
    case E::NoAttack_AddDamage:
      // 1 clears the stored bonus and 0 adds one step to it. Any other value leaves it alone, yet
      // the effect still counts as having taken place.
      if (effectValue == 1) sword.ExValue = 0;
      else if (effectValue == 0) sword.ExValue = rules::WrapAdd(sword.ExValue, pro->EffectValue);
      return true;
    default:
      // Effects without an action here still report true, so listing one in a trigger raises its
      // event although nothing changes.
      return true;
  }
}

PooledList<SwordInfo*> SwordManager::GetEffectSword(cfg::Effect effect) {
  PooledList<SwordInfo*> list = ListPool<SwordInfo*>::Get();
  for (SwordInfo& sword : Rack()) {
    const cfg::Sword* pro = GetSwordPro(sword);
    if (pro && pro->Effect == effect) list->push_back(&sword);
  }
  return list;
}

cfg::Effect SwordManager::GetSwordEffect(const SwordInfo& sword, bool real) const {
  const cfg::Sword* pro = GetSwordPro(sword);
  return pro ? pro->Effect : static_cast<cfg::Effect>(0);
}

int32_t SwordManager::GetSwordNum(int32_t proId) {
  return static_cast<int32_t>(
      std::count_if(Rack().begin(), Rack().end(), [proId](const SwordInfo& s) { return s.ProID == proId; }));
}

int32_t SwordManager::GetElementSwordNum() {
  return static_cast<int32_t>(
      std::count_if(Rack().begin(), Rack().end(), [](const SwordInfo& s) { return IsElementSword(s.ProID); }));
}

// Nothing is changed here; the line is composed from the table row, the sword's own ExValue and
// the player's current values. A case fills either extra or note, and effects without a case show
// the bare Attack.
std::string SwordManager::GetSwordAttack(int32_t id) {
  using E = cfg::Effect;
  SwordInfo* sword = GetSword(id);
  const cfg::Sword* pro = sword ? GetSwordPro(*sword) : nullptr;
  if (!pro) return {};
  PlayerManager& player = PlayerManager::Instance();
  int32_t extra = 0;
  std::string note;
  switch (pro->Effect) {
    case E::Cultivate_AddDamage:
    case E::Immolate:
    case E::NoAttack_AddDamage:
      // These effects keep their bonus on the sword itself, where TriggerSwordEffect or
      // ImmolateSword has added it up.
      extra = sword->ExValue;
      break;
    case E::AttributeToDamage:
    case E::RockToDamage:
      extra = rules::WrapMul(player.GetValue(pro->EffectValue), pro->EffectValue2);
      break;
    case E::Reincarnation_AddDamage:
      extra = player.GetValue(pro->EffectValue);
      break;
    case E::Sword_AddDamage:
      // Only presence counts: three swords of the named kind give the same bonus as one.
      extra = GetSwordNum(pro->EffectValue) >= 1 ? pro->EffectValue2 : 0;
      break;
    case E::Limit_AttackCount:
      // An EffectValue of 10 with an ExValue of 4 shows 6 left.
      note = "剩余次数:" + std::to_string(rules::WrapSub(pro->EffectValue, sword->ExValue));
      break;
    default:
      break;
  }
  // Attack 100 with extra 25 shows 125% and then (+25%) on the second line. A negative extra still
  // lowers the first number but gets no second line.
  std::string text = "伤害：" + std::to_string(rules::WrapAdd(pro->Attack, extra)) + "%";
  if (extra > 0) text += "\n<color=#53FF17>(+" + std::to_string(extra) + "%)</color>";
  else if (!note.empty()) text += "\n<color=#53FF17>(+" + note + ")</color>";
  return text;
}
