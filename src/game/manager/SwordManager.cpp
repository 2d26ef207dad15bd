// The sword rack outside combat: numbering, adding and removing, swapping, selling, devouring, the
// unlock list and the furnaces it opens, descriptions, and forging.
//
// [SECTION] Lifecycle and numbering
// [SECTION] Swap, sell, devour
// [SECTION] Unlocks, furnaces, descriptions
// [SECTION] Forging
#include "game/manager/SwordManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/Log.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/panels/AutoTipPanel.h"

namespace {

// Replaces every "{0}" and "{1}" of a description with the two values.
std::string FillDesc(const std::string& format, const std::string& first, const std::string& second) {
  // The format is read once from left to right and inserted text is not scanned again, so a value
  // that itself contains "{1}" comes out unchanged.
  std::string out;
  out.reserve(format.size() + first.size() + second.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // The bound on i + 2 keeps a brace near the end of the text from reading past it. Other
    // placeholders, such as "{2}", are copied as they are.
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
        (format[i + 1] == '0' || format[i + 1] == '1')) {
      out += format[i + 1] == '0' ? first : second;
      // Together with the loop's own step this passes over all three characters of the
      // placeholder.
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string ItemName(int32_t itemId) {
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(itemId);
  return item ? item->Name : std::string();
}

// One material to use up once a sword is forged: a rack number (kind 1) or an item id.
struct Consumption {
  int32_t Value = 0;
  int32_t MaterialType = 0;
};

}  // namespace

// [SECTION] Lifecycle and numbering

std::vector<SwordInfo>& SwordManager::Rack() { return rules::Record().SwordData.SwordList; }

// Needs a loaded player record, since Rack() throws without one.
void SwordManager::InitMgr() { CalMaxId(); }

void SwordManager::ClearMgr() {
  MaxId = 0;
  // The guard lets this run when no record is loaded; Rack() would throw.
  if (rules::HasRecord()) Rack().clear();
}

void SwordManager::CalMaxId() {
  // Starting from 0 lets the number fall after removals and gives 0 for an empty rack.
  MaxId = 0;
  for (const SwordInfo& sword : Rack()) MaxId = std::max(MaxId, sword.ID);
}

std::vector<SwordInfo>& SwordManager::GetSwordList() { return Rack(); }

SwordInfo* SwordManager::GetSword(int32_t id) {
  for (SwordInfo& sword : Rack())
    if (sword.ID == id) return &sword;
  return nullptr;
}

SwordInfo* SwordManager::AddSword(int32_t proId) {
  if (!Config::Table().TbSword().GetOrDefault(proId)) {
    Log::Error("AddSword: no sword kind " + std::to_string(proId));
    return nullptr;
  }
  // Recomputed rather than relied on, because GetSwordList hands out the rack itself and callers
  // can change it without touching MaxId. On an empty rack the new sword gets number 1.
  CalMaxId();
  MaxId += 1;
  std::vector<SwordInfo>& rack = Rack();
  rack.push_back(SwordInfo{.ID = MaxId, .ProID = proId, .ExValue = 0, .ExValue2 = 0});
  int32_t id = MaxId;
  // Done before the event is raised, so a handler that asks IsUnlockSword already finds the new
  // kind.
  CheckUnlcokSword(proId);
  rules::Raise(SwordChangeEvent{});
  rules::NoticeSave();
  // Looked up afresh by number: a pointer taken at push_back would dangle if a handler of the
  // event changed the rack. For the same reason the number was copied out of MaxId beforehand.
  return GetSword(id);
}

void SwordManager::RemoveSword(int32_t id) {
  // Numbers are rack positions, so only the swords behind the removed one move down. A number not on
  // the rack must not shift anything: renumbering then would give two swords one number.
  std::vector<SwordInfo>& rack = Rack();
  auto found = std::find_if(rack.begin(), rack.end(), [id](const SwordInfo& s) { return s.ID == id; });
  if (found != rack.end()) {
    // Removing 2 from 1, 2, 3, 4 turns 3 into 2 and 4 into 3. This runs before the erase, which
    // would invalidate the iterator it starts from.
    for (auto it = found + 1; it != rack.end(); ++it)
      if (it->ID > id) it->ID -= 1;
    rack.erase(found);
  }
  CalMaxId();
  rules::Raise(SwordChangeEvent{});
  rules::NoticeSave();
}

// [SECTION] Swap, sell, devour

void SwordManager::SwapCard(int32_t id, int32_t otherId) {
  if (id == otherId) return;
  SwordInfo* first = GetSword(id);
  SwordInfo* second = GetSword(otherId);
  if (!first || !second) return;
  // Only the numbers change hands; the sort then carries each sword to the place its new number
  // names. Without it, rack order and number order would differ, and RemoveSword would renumber
  // the wrong swords. Both pointers still address the old slots afterwards, so they are not used
  // again.
  std::swap(first->ID, second->ID);
  std::stable_sort(Rack().begin(), Rack().end(), [](const SwordInfo& a, const SwordInfo& b) { return a.ID < b.ID; });
  rules::Raise(SwapSwordEvent{.Id = id, .OtherId = otherId});
  rules::NoticeSave();
}

int32_t SwordManager::GetSellPrice(int32_t id) {
  SwordInfo* sword = GetSword(id);
  const cfg::Sword* pro = sword ? GetSwordPro(*sword) : nullptr;
  if (!pro) return 0;
  // A Cost of 20 with two sale-bonus swords worth 5 each gives 30.
  return rules::WrapAdd(pro->Cost, GetSwordEffectValue(cfg::Effect::Sell_AddPrice, 0));
}

void SwordManager::SellSword(int32_t id) {
  // Checked before the number is looked up, so with a single sword left the tip appears even for a
  // number that is not on the rack.
  if (Rack().size() < 2) {
    AutoTipPanel::ShowTip("无法出售，至少持有一把剑");
    return;
  }
  if (!GetSword(id)) return;
  // Priced while the sword is still on the rack: its own sale bonus counts.
  int32_t price = GetSellPrice(id);
  RemoveSword(id);
  PlayerManager::Instance().AddItem(ConstDef::JadeId, price);
}

void SwordManager::ImmolateSword(int32_t id, int32_t immolateId) {
  // A sword devouring itself would vanish together with the bonus it just gained.
  if (id == immolateId) return;
  SwordInfo* devourer = GetSword(id);
  SwordInfo* victim = GetSword(immolateId);
  if (!devourer || !victim) return;
  const cfg::Sword* devourerPro = GetSwordPro(*devourer);
  const cfg::Sword* victimPro = GetSwordPro(*victim);
  if (!devourerPro || !victimPro || devourerPro->Effect != cfg::Effect::Immolate) return;
  // Stored before the victim is removed, since the removal shifts swords within the rack and can
  // leave this pointer on a different one. An EffectValue of 5 and a victim of Quality 3 add 15.
  devourer->ExValue = rules::WrapAdd(devourer->ExValue, rules::WrapMul(devourerPro->EffectValue, victimPro->Quality));
  RemoveSword(immolateId);
  AutoTipPanel::ShowTip("吞噬成功");
  rules::NoticeSave();
}

// [SECTION] Unlocks, furnaces, descriptions

bool SwordManager::IsUnlockSword(int32_t proId) const {
  const std::vector<int32_t>& unlocked = rules::Record().SwordData.UnlockList;
  return std::find(unlocked.begin(), unlocked.end(), proId) != unlocked.end();
}

void SwordManager::CheckUnlcokSword(int32_t proId) {
  // The check keeps the list free of duplicates. Selling, devouring or forging away a sword does
  // not take its kind out again.
  if (!IsUnlockSword(proId)) rules::Record().SwordData.UnlockList.push_back(proId);
}

int32_t SwordManager::GetStoveUnlockNum(int32_t id) {
  switch (id) {
    case 1: return 0;
    case 2: return 10;
    case 3: return 7;
    case 4: return 12;
    // A requirement of 0 is met by any count, so furnace 1 and ids outside 1 to 4 count as open in
    // IsStoveUnlock.
    default: return 0;
  }
}

bool SwordManager::IsStoveUnlock(int32_t id) const {
  int32_t count = 0;
  // Furnace 3 needs 7 different unlocked kinds of Quality 2. The walk is over the table, so
  // several copies of one kind count once and an unlocked id without a row counts for nothing.
  for (const cfg::Sword& kind : Config::Table().TbSword().DataList())
    if (kind.Quality == id - 1 && IsUnlockSword(kind.Id)) ++count;
  return count >= GetStoveUnlockNum(id);
}

std::string SwordManager::GetSwordDesc(const cfg::Sword& pro) const {
  using E = cfg::Effect;
  switch (pro.Effect) {
    case E::AddAttribute:
      // Built from the item name and amount alone; the row's own Desc is not used for this effect.
      return ItemName(pro.EffectValue) + "+" + std::to_string(pro.EffectValue2);
    case E::LevelUP_AddAttribute:
    case E::Challenge_AddAttribute:
    case E::Cultivate_AddAttribyte:
    case E::AttributeToDamage:
    case E::RockToDamage:
      return FillDesc(pro.Desc, ItemName(pro.EffectValue), std::to_string(pro.EffectValue2));
    case E::Cultivate_AddDamage:
    case E::ReduceLevelUpNeed:
    case E::Limit_AttackCount:
    case E::AddElementDamage:
    case E::ProbalityCrit:
    case E::Beheaded:
    case E::PercentageAttack:
    case E::TotalSwordDamage:
    case E::NoAttack_AddDamage:
    case E::Attack_AddDamage:
      // Only one value applies to these effects. Passing "{1}" as the second value puts that
      // placeholder back unchanged if the text contains it.
      return FillDesc(pro.Desc, std::to_string(pro.EffectValue), "{1}");
    case E::Sword_AddDamage:
      // EffectValue is the kind that must be on the rack, so the amount shown comes from
      // EffectValue2.
      return FillDesc(pro.Desc, std::to_string(pro.EffectValue2), "{1}");
    default:
      return pro.Desc;
  }
}

std::string SwordManager::GetSwordDesc(int32_t id) {
  SwordInfo* sword = GetSword(id);
  const cfg::Sword* pro = sword ? GetSwordPro(*sword) : nullptr;
  return pro ? GetSwordDesc(*pro) : std::string();
}

// [SECTION] Forging

bool SwordManager::IsArraysEquivalent(const std::vector<int32_t>* array1, const std::vector<int32_t>* array2) {
  if (!array1 && !array2) return true;
  if (!array1 || !array2) return false;
  return IsArraysEquivalent(std::span<const int32_t>(*array1), std::span<const int32_t>(*array2));
}

bool SwordManager::IsArraysEquivalent(std::span<const int32_t> array1, std::span<const int32_t> array2) {
  // Asks whether each value occurs somewhere in the set, without counting how often; an empty list
  // is within any set.
  auto within = [](std::span<const int32_t> values, std::span<const int32_t> set) {
    return std::all_of(values.begin(), values.end(),
                       [set](int32_t v) { return std::find(set.begin(), set.end(), v) != set.end(); });
  };
  // Both directions are needed: {1, 2} lies within {1, 2, 3} but not the reverse. Repeats are
  // ignored, so {1, 1, 2} equals {1, 2, 2}.
  return within(array1, array2) && within(array2, array1);
}

ForgeResult SwordManager::ForgeSword(int32_t quality, std::span<const int32_t> materialTypes,
                                     const std::vector<int32_t>* array, int32_t cost) {
  ForgeResult result;
  // A refusal returns the untouched result, with lostNum 0. A forge that ran but made nothing also
  // has no sword, but its lostNum is the cost.
  if (!array) return result;
  if (array->size() != materialTypes.size()) {
    Log::Error("ForgeSword: the materials do not fill the furnace's slots");
    return result;
  }

  // Two views of the same materials: kinds holds what recipes are compared with, while consumption
  // keeps the rack numbers and item ids needed to use them up.
  PooledList<int32_t> kinds = ListPool<int32_t>::Get();
  PooledList<Consumption> consumption = ListPool<Consumption>::Get();
  for (size_t i = 0; i < array->size(); ++i) {
    int32_t value = (*array)[i];
    int32_t type = materialTypes[i];
    if (type == 1) {
      const SwordInfo* sword = GetSword(value);
      bool twice = std::any_of(consumption.begin(), consumption.end(),
                               [value](const Consumption& c) { return c.MaterialType == 1 && c.Value == value; });
      // Using up a missing sword, or one sword twice, would remove whichever sword took its number.
      if (!sword || twice) {
        Log::Error("ForgeSword: sword " + std::to_string(value) + " cannot be used as a material");
        return result;
      }
      // Recipes name kinds, so a rack number is translated to its ProID, while an item id goes in
      // as it is.
      kinds->push_back(sword->ProID);
    } else {
      kinds->push_back(value);
    }
    consumption->push_back({value, type});
  }
  // Highest numbers first: removing a sword renumbers only those behind it.
  std::stable_sort(consumption.begin(), consumption.end(),
                   [](const Consumption& a, const Consumption& b) { return a.Value > b.Value; });

  // With swords 2 and 5 as materials, 5 goes first. Taking 2 first would turn 5 into 4, and the
  // second removal would then hit the former number 6. Item ids are sorted in among them, but
  // their order does not matter.
  auto consume = [&] {
    for (const Consumption& c : consumption) {
      if (c.MaterialType == 1) RemoveSword(c.Value);
      else rules::Record().AddItem(c.Value, -1);
    }
  };

  const std::vector<cfg::Sword>& table = Config::Table().TbSword().DataList();
  std::optional<int32_t> made;
  // Read while the materials are still on the rack, so a random-forge sword offered as a material
  // still decides how this forge goes.
  if (GetSwordEffectValue(cfg::Effect::RandomForge, 0) <= 0) {
    for (const cfg::Sword& kind : table) {
      if (kind.Quality != quality) continue;
      if (IsArraysEquivalent(std::span<const int32_t>(kind.Merge), std::span<const int32_t>(*kinds))) {
        made = kind.Id;
        // The first match in table order wins, so reordering rows can change the result when two
        // recipes of a grade hold the same set.
        break;
      }
    }
  } else {
    PooledList<int32_t> ofGrade = ListPool<int32_t>::Get();
    for (const cfg::Sword& kind : table)
      if (kind.Quality == quality) ofGrade->push_back(kind.Id);
    int32_t count = static_cast<int32_t>(ofGrade.size());
    // The materials play no part in this draw. For a grade without kinds DrawBelow gives 0, which
    // the next check rejects because count is 0 as well, so nothing is made or used up.
    int32_t index = rules::DrawBelow(count, rules::Record().Time);
    if (index >= 0 && index < count) made = ofGrade[static_cast<size_t>(index)];
  }
  if (made) {
    // The materials leave before the new sword is added; removing them afterwards would lower its
    // number and leave the copy in the result with a stale one.
    consume();
    if (SwordInfo* sword = AddSword(*made)) result.swordInfo = *sword;
  }

  PlayerManager::Instance().AddItem(ConstDef::JadeId, -cost);
  result.lostNum = cost;
  return result;
}
