// Every event record the rules and services raise on the bus: plain value structs, one type per
// kind of news, fields in their fixed order. Build them with designated initialisers,
// e.g. ItemChangeEvent{.ItemId = 11}.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/ItemInfo.h"

// Marker base of every event record; the bus accepts only types derived from it.
struct IEvent {};

// A setting was changed to a new stored value. SettingOption: 1 music, 2 sound, 3 vibration.
struct SettingChangeEvent : IEvent {
  std::int32_t SettingOption = 0;
  bool IsMute = false;
};

// The amount of an item changed.
struct ItemChangeEvent : IEvent {
  std::int32_t ItemId = 0;
};

// Asks the saver for a save; kept for the saver's subscription, nothing raises it.
struct NoticeDataSave : IEvent {};

// The platform login is done; the game may load its tables and record.
struct InitGame : IEvent {
  std::string uid;  // user id of the login
};

// Tables, player record and ads are ready.
struct InitFinish : IEvent {};

// The row of cards was rebuilt.
struct RefreshCardEvent : IEvent {};

// A heaven-trial card was put up.
struct ChallengeLawCardEvent : IEvent {};

// A heaven-trial fight ended.
struct ChallengeLawFinishEvent : IEvent {};

// A shown attribute changed: the item id, or 0 to refresh every shown value.
struct ChangeAttributeEvent : IEvent {
  std::int32_t AttributeId = 0;
};

// One cultivation was carried out.
struct CultivateFinish : IEvent {};

// A breakthrough to the next realm happened.
struct LevelUpEvent : IEvent {};

// A fight starts.
struct BeginAttackEvent : IEvent {};

// One strike of a fight, as it is played back.
struct SwordAttackEvent : IEvent {
  std::int64_t Damage = 0;
  std::int32_t SwrodId = 0;  // instance id of the striking sword
  bool IsCrit = false;
  bool IsSuperCrit = false;  // a crit doubled again
  bool IsEasyHurt = false;   // never set, never read
  bool IsLevelKill = false;  // realm-suppression kill
  bool IsBeHead = false;     // execution raised the damage to the remaining health
  std::int32_t CardValue = 0;  // the monster card's value after this strike
};

// A fight was shown to its end.
struct EndAttackEvent : IEvent {
  bool IsWin = false;
  bool IsChallenge = false;  // a heaven trial
  std::int32_t AddLife = 0;  // lifespan granted by a passed trial
  std::int32_t EventId = 0;  // the story event that follows, <= 0 for none
  std::optional<std::vector<ItemInfo>> DropItems;  // at most one dropped item, or no list
};

// Two swords exchanged places on the rack.
struct SwapSwordEvent : IEvent {
  std::int32_t Id = 0;
  std::int32_t OtherId = 0;
};

// A sword was added to or removed from the rack.
struct SwordChangeEvent : IEvent {};

// The effect of one sword was just applied.
struct SwordEffectEvent : IEvent {
  std::int32_t Id = 0;
};

// A floating tip to show.
struct ShowTipEvent : IEvent {
  std::string Tip;
};

// Rewards to fly to their counters.
struct ShowRewardEvent : IEvent {
  std::vector<ItemInfo> RewardList;
};

// A card of the row was chosen.
struct SelectCardEvent : IEvent {
  std::int32_t Index = 0;
};

// The outcome of a rewarded video; 0: the video was closed.
struct ShowCSJResultEvent : IEvent {
  std::int32_t result = 0;
};
