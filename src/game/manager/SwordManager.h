// The rule manager of the sword rack: the owned swords numbered by rack position, selling and
// devouring, the kinds ever obtained and the furnaces they open, forging, and the sword-effect
// machinery (rack totals, effect actions, damage lines) that the other rules reach through it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/config/Enums.h"
#include "game/config/Records.h"
#include "game/data/PlayerData.h"
#include "game/manager/BaseManager.h"
#include "game/manager/ListPool.h"

// What forging gave: the new sword (none when nothing was forged) and the jade charged.
struct ForgeResult {
  std::optional<SwordInfo> swordInfo;
  int32_t lostNum = 0;
};

class SwordManager : public BaseManager<SwordManager> {
 public:
  // The highest rack number, 0 for an empty rack; recomputed before each addition and after each removal.
  int32_t MaxId = 0;

  // Recomputes MaxId.
  void InitMgr() override;
  // Empties the rack at the end of a life; the unlock list stays.
  void ClearMgr() override;

  // ---- The rack and forging (SwordManager.cpp) ----

  // MaxId = the largest rack number, or 0.
  void CalMaxId();
  // The rack itself, in number order.
  std::vector<SwordInfo>& GetSwordList();
  // The rack sword numbered `id`, or null. The pointer is valid until the rack next changes.
  SwordInfo* GetSword(int32_t id);
  // Appends a new sword of kind `proId` numbered MaxId + 1, unlocks the kind, raises SwordChangeEvent
  // and asks for a save. Null (logged, nothing changed) for a kind missing from the table.
  SwordInfo* AddSword(int32_t proId);
  // Removes the sword numbered `id` and numbers the ones behind it down by one; a number not on the
  // rack changes nothing. Raises SwordChangeEvent and asks for a save either way.
  void RemoveSword(int32_t id);
  // Exchanges the rack places of the swords numbered `id` and `otherId`, re-sorts the rack and raises
  // SwapSwordEvent(id, otherId). Nothing for the same sword or a number not on the rack.
  void SwapCard(int32_t id, int32_t otherId);
  void SwapCard(const SwordInfo& info, const SwordInfo& otherInfo) { SwapCard(info.ID, otherInfo.ID); }
  // What selling the sword numbered `id` pays: its kind's Cost plus the rack's sale bonus (the sold
  // sword's own included); 0 when there is no such sword.
  int32_t GetSellPrice(int32_t id);
  // Sells the sword for GetSellPrice jade (with a reward flight). Refused with the tip
  // "无法出售，至少持有一把剑" while fewer than two swords are owned; nothing for an absent sword.
  void SellSword(int32_t id);
  // Lets the devouring sword `id` (effect Immolate) devour sword `immolateId`: its stored bonus grows by
  // its EffectValue × the victim's grade, the victim leaves the rack, tip "吞噬成功". Nothing for an
  // absent sword, a devourer without the effect, or a sword asked to devour itself.
  void ImmolateSword(int32_t id, int32_t immolateId);

  // Whether the kind was ever obtained.
  bool IsUnlockSword(int32_t proId) const;
  // Appends the kind to the unlock list unless it is there.
  void CheckUnlcokSword(int32_t proId);
  // Unlocked kinds of the grade below that furnace `id` needs: 0, 10, 7, 12 for furnaces 1 to 4, else 0.
  static int32_t GetStoveUnlockNum(int32_t id);
  // Whether furnace `id` is open: enough unlocked kinds of grade id − 1.
  bool IsStoveUnlock(int32_t id) const;
  // The kind's description with its effect parameters filled in.
  std::string GetSwordDesc(const cfg::Sword& pro) const;
  // The same for the kind of the rack sword numbered `id`; empty when there is none.
  std::string GetSwordDesc(int32_t id);

  // Forges in furnace `quality`. materialTypes[i] is 1 when array[i] is a rack sword's number, else
  // array[i] is an item id (a rock). Normal forging makes the first kind of that grade whose recipe
  // equals the material kinds as a set; with a random-forge sword owned a drawn kind of the grade is
  // made. Materials are consumed only when a sword is made; `cost` jade is charged in every case.
  // Refused (nothing charged, lostNum 0) when the array is absent or not one entry per slot, or names
  // a sword not on the rack or the same sword twice.
  ForgeResult ForgeSword(int32_t quality, std::span<const int32_t> materialTypes,
                         const std::vector<int32_t>* array, int32_t cost);
  // Set equality of the distinct values; both absent is true, one absent false.
  static bool IsArraysEquivalent(const std::vector<int32_t>* array1, const std::vector<int32_t>* array2);
  static bool IsArraysEquivalent(std::span<const int32_t> array1, std::span<const int32_t> array2);

  // ---- The effect machinery (SwordEffects.cpp) ----

  // The rack's total for an effect: the sum of EffectValue, except AddAttribute (EffectValue2 of
  // the swords naming attribute `effectParams`), ReduceForgeCost (the values multiply), RockToDamage
  // (0), Reincarnation_AddDamage (the values of the items named) and Attribute_AddAttack (item values × EffectValue2).
  int32_t GetSwordEffectValue(cfg::Effect effect, int32_t effectParams);
  // For each rack sword, in rack order, whose effect is one of `effects`: applies it, and raises
  // SwordEffectEvent with its number when it took place. A sword that leaves the rack on the way
  // does not disturb the walk.
  void TriggerSwordEffect(int32_t effectParams, const std::vector<cfg::Effect>& effects);
  // Applies one rack sword's effect (see the effect catalogue); true when the effect took place.
  bool TriggerSwordEffect(SwordInfo& sword, int32_t effectValue);
  // The rack swords with that effect, in rack order; the pointers are valid until the rack next changes.
  PooledList<SwordInfo*> GetEffectSword(cfg::Effect effect);
  // The sword kind's effect (`real` is not consulted); 0 for a kind missing from the table.
  cfg::Effect GetSwordEffect(const SwordInfo& sword, bool real) const;
  // How many rack swords are of kind `proId`.
  int32_t GetSwordNum(int32_t proId);
  // How many rack swords are element swords (kinds 201–205 and 301–305).
  int32_t GetElementSwordNum();
  // The damage line of the rack sword numbered `id`: "伤害：N%" and, on a second line, the bonus it
  // carries or the strikes it has left; empty when there is no such sword.
  std::string GetSwordAttack(int32_t id);
  // The table row of a rack sword, or null for a kind missing from the table.
  static const cfg::Sword* GetSwordPro(const SwordInfo& sword);

 private:
  std::vector<SwordInfo>& Rack();
};
