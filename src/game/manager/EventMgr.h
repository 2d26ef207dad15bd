// The rule manager of story events: which events can happen now (as a card or on their own), the
// record of events that happened and of event flags, and what a chosen option does.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/config/Records.h"
#include "game/data/PlayerData.h"
#include "game/manager/BaseManager.h"
#include "game/manager/ListPool.h"

class EventMgr : public BaseManager<EventMgr> {
 public:
  // Rebuilds the events by realm and the flags from the record.
  void InitMgr() override;
  // The end of a life: forgets both, and empties the record's flags and events that happened.
  void ClearMgr() override;

  // The events that can happen now, any-realm ones first, then the current realm's, each in table
  // order: certain events (`isCertain`) or card events, without those that happened and may not
  // recur, and only those whose own requirements hold.
  PooledList<const cfg::Event*> GetFitEventList(bool isCertain);
  // Whether the event's realm, once-only rule, earlier event and conditions allow it now.
  bool FitEvent(const cfg::Event& evt);
  // Whether one condition holds: a flag's value (type 25), else a player value within [Min, Max]
  // (a bound of 0 or less is none).
  bool FitCondition(const cfg::Condition& condition);
  // The player value a condition tests (PlayerManager.GetValue).
  int32_t GetConditionValue(int32_t type);
  // Starts event `eventProId`: records it, ends the life's continuation when its only option is a
  // restart, asks for a save and opens the event screen. An id missing from the table is logged and
  // nothing is recorded.
  void TriggerEvent(int32_t eventProId);
  // Applies a chosen option by its result type (item, sword, follow-up event, fight, flag, quit,
  // restart, gift sword, travel, uncut stone).
  void DealEventOption(const cfg::EventOption& option);
  // Sets flag `flag` to `flagValue`, creating it on first use, and asks for a save.
  void ChangeFlag(int32_t flag, int32_t flagValue);
  // The flag's entry in the record, or null; valid until the next new flag.
  const FlagData* GetFlag(int32_t flag) const;
  // The flag's value, 0 when never set.
  int32_t GetFlagValue(int32_t flag) const;

 private:
  // Where a travel option may lead.
  static constexpr std::array<int32_t, 2> _TravelEventIdList = {900021, 900022};

  bool HasHappened(int32_t eventId) const;
  // The draw id of the option draws: Time × Time, wrapping at 32 bits.
  int32_t OptionDrawId() const;
  void SwordHome();
  void Travel();
  void GambleStone(int32_t price);

  // Events by LevelCondition (certain and card events; others are never indexed).
  std::unordered_map<int32_t, std::vector<const cfg::Event*>> _EventDict;
  // Flag number -> position of its entry in the record's FlagList.
  std::unordered_map<int32_t, size_t> _FlagDict;
};
