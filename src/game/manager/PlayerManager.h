// The rule manager of the player's turn: reading player values by item id, attack, cultivation,
// breakthroughs, item grants with their reward flight, the story events that fire on their own, the
// draw ids of the turn, and fights (the strike rule, the settlement and its timed playback).
// No state beyond the fight being played back: everything lives in the player record.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Scheduler.h"
#include "framework/events/Events.h"
#include "game/config/Records.h"
#include "game/data/PlayerData.h"
#include "game/manager/BaseManager.h"
#include "game/manager/ListPool.h"

class PlayerManager : public BaseManager<PlayerManager> {
 public:
  // Seconds from the start of a fight to its first strike, and between strikes (and from the last
  // strike to the end of the fight).
  static constexpr double FirstStrikeDelay = 0.5;
  static constexpr double StrikeInterval = 1.2;

  // Entering a life: a breakthrough reward left untaken is offered again (its screen runs the event
  // check once it is taken); otherwise the event check of the highest realm.
  void InitMgr() override;
  // The end of a life: empties the item list (jade and sword slots included) and drops a fight
  // still being played back.
  void ClearMgr() override;

  // ---- Progression (PlayerManager.cpp) ----

  // The current value of a player quantity by item id: life, the three attributes with their sword
  // bonuses, time, lives begun, attack, the number of swords, the carried damage; any other id is
  // the item list's count (0 when absent).
  int32_t GetValue(int32_t id);
  // Attack + ExtraAttack + Attack × (rack attack bonus + fighting power × FightAddAttackPercent) / 100.
  int32_t GetAttack();
  // One cultivation turn: one lifespan becomes experience, the turn counter moves on, the cultivation
  // sword effects apply, CultivateFinish is raised (a new row is dealt) and a story event may fire.
  // False, with nothing changed, during a heaven trial (tip "天道试炼中，无法修炼") or without
  // lifespan (the lifespan-shortage dialog).
  bool Cultivate();
  // Grants `itemNum` (possibly negative) of item `itemId` and shows it (ShowGetItem).
  void AddItem(int32_t itemId, int32_t itemNum);
  // Shows a grant: the reward flight, ChangeAttributeEvent with its id, a save request. Adds nothing.
  void ShowGetItem(const ItemInfo& itemInfo);
  // Opens the discard screen when the rack holds more swords than there are sword slots.
  void CheckOverSlot();
  // Lets a certain story event fire if one fits: the first of the highest chance among those of
  // chance 100 or more, else one drawn by chance and then confirmed by a second draw.
  void CheckEvent();
  // The event check of the very first turn of the very first life.
  void CheckStartEvent();
  // The event check at the highest realm.
  void CheckFinishEvent();
  // A breakthrough to the next realm at grade `quality`: realm, grade and attack from the realm
  // table, the row's need (less the rack's reduction per cent, never below nothing) taken from
  // experience, the reward marked due, the breakthrough sword effects, LevelUpEvent. Nothing when the
  // table has no such row.
  void LevelUp(int32_t quality);
  // Takes the breakthrough reward chosen: the due mark goes in the same save as the grant.
  void TakeLevelUpReward(const ItemInfo& reward);
  // Draw ids of the turn: Time, and Time × (param + 1996) wrapping at 32 bits.
  int32_t GetRandomParams();
  int32_t GetRandomParams(int32_t param);

  // ---- Fights (PlayerFight.cpp) ----

  // What a fight left for its playback: the card, the outcome, the strikes (a pooled list) and the
  // end record.
  struct FightRecord {
    CardInfo Card;
    bool Defeat = false;
    PooledList<SwordAttackEvent> Strikes = ListPool<SwordAttackEvent>::Get();
    EndAttackEvent End;
  };

  // Runs a fight against the monster card: settles it at once (SettleAttack), then plays it back on
  // the engine's timers — the first strike 0.5 s later, one SwordAttackEvent every 1.2 s, EndAttack
  // 1.2 s after the last. Without an engine runtime the playback runs at once. A card whose monster is
  // missing from the table is logged and ignored.
  void DoAttack(const CardInfo& cardInfo);
  // Settles a fight with no playback: BeginAttackEvent, every strike, the outcome (drop, monster
  // grade, kill life, the trial's reward or lost attempt, with the immediate save) and the end of the
  // row. The fight record is filled in; false when the card's monster is missing from the table.
  bool SettleAttack(FightRecord& fight);
  // One strike of rack sword `sword` at the monster card; changes the card and, by effect, the
  // sword, the lifespan or the rack. `attackList` holds the strikes made so far in this fight.
  SwordAttackEvent DoAttack(SwordInfo& sword, CardInfo& cardInfo, const cfg::Monster& monsterPro,
                            const std::vector<SwordAttackEvent>& attackList);
  // The end of a fight, after its playback: the strike list goes back to the pool, the trial's
  // finish event, the follow-up story event, EndAttackEvent, and the strike-limited swords leave.
  void EndAttack(bool defeat, const CardInfo& cardInfo, PooledList<SwordAttackEvent>& attackList,
                 const EndAttackEvent& endEvt);
  // Whether a fight is being played back.
  bool IsPlayingBack() const { return _Playback != 0; }

 private:
  void PlayBack(std::shared_ptr<FightRecord> fight);

  engine::TimerId _Playback = 0;
};
