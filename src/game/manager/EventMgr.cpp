// Story events: fitting events to the moment, recording them, flags, and applying options.
//
// [SECTION] Lifecycle
// [SECTION] Which events fit
// [SECTION] Starting an event and applying an option
#include "game/manager/EventMgr.h"

#include <algorithm>

#include "framework/Log.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/SecondPanel.h"

namespace {

// Events whose trigger type is above this value are never indexed; those equal to it are returned
// only when GetFitEventList is asked for certain events.
constexpr int32_t CertainTrigger = 2;
// The LevelCondition key of events that suit every realm; GetFitEventList reads this bucket
// whatever the player's Level is.
constexpr int32_t AnyRealm = -1;

}  // namespace

// [SECTION] Lifecycle

void EventMgr::InitMgr() {
  // Both dictionaries are rebuilt from scratch on each entry into a life, so nothing from an
  // earlier record stays behind. The event buckets hold pointers to the config table's own rows,
  // not copies.
  _EventDict.clear();
  for (const cfg::Event& evt : Config::Table().TbEvent().DataList()) {
    if (evt.TriggerType > CertainTrigger) continue;
    auto [slot, created] = _EventDict.try_emplace(evt.LevelCondition);
    if (created) slot->second.reserve(50);
    slot->second.push_back(&evt);
  }
  _FlagDict.clear();
  const std::vector<FlagData>& flags = rules::Record().EventData.FlagList;
  // Stores positions rather than pointers, because FlagList can move its elements when it grows.
  // If a flag is listed twice, the later entry wins.
  for (size_t i = 0; i < flags.size(); ++i) _FlagDict[flags[i].Flag] = i;
}

// The flag positions go together with the list they point into; keeping one without the other
// would leave stale indexes.
void EventMgr::ClearMgr() {
  _EventDict.clear();
  _FlagDict.clear();
  if (!rules::HasRecord()) return;
  EventData& memory = rules::Record().EventData;
  memory.FlagList.clear();
  memory.TriggedEventList.clear();
}

// [SECTION] Which events fit

bool EventMgr::HasHappened(int32_t eventId) const {
  const std::vector<int32_t>& happened = rules::Record().EventData.TriggedEventList;
  return std::find(happened.begin(), happened.end(), eventId) != happened.end();
}

// Joins the any-realm bucket with the bucket of the current Level, so at Level 3 keys -1 and 3 are
// read, in that order. The order matters: CardManager's weighted draw walks the list from the
// front.
PooledList<const cfg::Event*> EventMgr::GetFitEventList(bool isCertain) {
  PooledList<const cfg::Event*> list = ListPool<const cfg::Event*>::Get();
  auto take = [&](int32_t level) {
    auto found = _EventDict.find(level);
    if (found == _EventDict.end()) return;
    for (const cfg::Event* evt : found->second) {
      if ((evt->TriggerType == CertainTrigger) != isCertain) continue;
      // Stricter than FitEvent, which bars a repeat only for InfiniteType 0; here a past event
      // returns only when its InfiniteType is exactly 1.
      if (HasHappened(evt->Id) && evt->InfiniteType != 1) continue;
      if (!FitEvent(*evt)) continue;
      list->push_back(evt);
    }
  };
  take(AnyRealm);
  take(rules::Record().Level);
  return list;
}

// Every test must pass: realm, repeat, earlier event, then all listed conditions. A negative
// LevelCondition or a PreEventId of 0 or less asks for nothing.
bool EventMgr::FitEvent(const cfg::Event& evt) {
  if (evt.LevelCondition >= 0 && evt.LevelCondition != rules::Record().Level) return false;
  if (evt.InfiniteType == 0 && HasHappened(evt.Id)) return false;
  if (evt.PreEventId > 0 && !HasHappened(evt.PreEventId)) return false;
  for (const cfg::Condition& condition : evt.EventCondition)
    if (!FitCondition(condition)) return false;
  return true;
}

bool EventMgr::FitCondition(const cfg::Condition& condition) {
  // For a flag condition, Min is the flag's id and Max the exact value wanted. An unset flag reads
  // as 0, so a Max of 0 also accepts a flag that was never set.
  if (condition.Type == ConstDef::EventFlag) return GetFlagValue(condition.Min) == condition.Max;
  int32_t value = GetConditionValue(condition.Type);
  if (condition.Min > 0 && value < condition.Min) return false;
  // A bound of 0 or less is no bound: Min 5 with Max 0 accepts 5 and anything above.
  return condition.Max <= 0 || value <= condition.Max;
}

int32_t EventMgr::GetConditionValue(int32_t type) { return PlayerManager::Instance().GetValue(type); }

// [SECTION] Starting an event and applying an option

void EventMgr::TriggerEvent(int32_t eventProId) {
  const cfg::Event* evt = Config::Table().TbEvent().GetOrDefault(eventProId);
  if (!evt) {
    Log::Error("TriggerEvent: no event " + std::to_string(eventProId));
    return;
  }
  PlayerData& p = rules::Record();
  // Recorded once, and before the panel opens, so the event counts as happened even if the player
  // never picks an option.
  if (!HasHappened(eventProId)) p.EventData.TriggedEventList.push_back(eventProId);
  // An event whose only way out is a restart ends the life as it begins: the menu must not offer to
  // continue it even if the game is closed before the player answers.
  if (evt->Options.size() == 1 && evt->Options[0].ResultType == cfg::OptionType::Restart) p.GameStart = false;
  rules::NoticeSave();
  EventPanel::ShowEvent(eventProId);
}

// The meaning of the two parameters depends on the result type: id and amount for an item, flag
// and value for a flag, a single id or price elsewhere.
void EventMgr::DealEventOption(const cfg::EventOption& option) {
  using O = cfg::OptionType;
  const int32_t p1 = option.ResultParams1;
  const int32_t p2 = option.ResultParams2;
  switch (option.ResultType) {
    case O::Item: {
      ItemInfo info(p1, p2);
      rules::Record().AddItem(info);
      if (option.ResultDesc.empty()) SecondPanel::ShowGetItem(info);
      else PlayerManager::Instance().ShowGetItem(info);
      break;
    }
    case O::Sword:
      if (SwordManager::Instance().AddSword(p1)) ForgeResultPanel::ShowGetSword(p1);
      break;
    // A follow-up event starts directly, without passing through FitEvent, so its conditions and
    // repeat rule are not checked here.
    case O::Event: TriggerEvent(p1); break;
    case O::Fight: CardManager::Instance().FightMonster(p1); break;
    case O::Flag: ChangeFlag(p1, p2); break;
    case O::Quit: FakerClosePanel::Open(); break;
    case O::Restart: Client::Instance().FinishAll(); break;
    case O::SwordHome: SwordHome(); break;
    case O::Travel: Travel(); break;
    case O::GambleStone: GambleStone(p1); break;
    case O::None:
    case O::Achievement:
    default: break;
  }
}

// Depends on Time alone, so all option draws made in the same turn share one id.
int32_t EventMgr::OptionDrawId() const {
  int32_t time = rules::Record().Time;
  return rules::WrapMul(time, time);
}

void EventMgr::SwordHome() {
  const int32_t id = OptionDrawId();
  int32_t r = DeterministicRandomUtil::NextInt(0, 100, id);
  // Rolls 0 to 59 give grade 1, 60 to 84 grade 2, 85 to 96 grade 3, and 97 upwards grade 4.
  int32_t grade = r < 60 ? 1 : r < 85 ? 2 : r <= 96 ? 3 : 4;
  PooledList<int32_t> kinds = ListPool<int32_t>::Get();
  for (const cfg::Sword& kind : Config::Table().TbSword().DataList())
    if (kind.Quality == grade) kinds->push_back(kind.Id);
  int32_t count = static_cast<int32_t>(kinds.size());
  int32_t i = rules::DrawBelow(count, id);
  // With no sword of the grade, count is 0 and any index fails this test, so the empty list is
  // never read.
  if (i < 0 || i >= count) return;
  int32_t proId = kinds[static_cast<size_t>(i)];
  if (SwordManager::Instance().AddSword(proId)) ForgeResultPanel::ShowGetSword(proId);
}

void EventMgr::Travel() {
  int32_t count = static_cast<int32_t>(_TravelEventIdList.size());
  int32_t i = DeterministicRandomUtil::NextInt(0, count, OptionDrawId());
  if (i >= 0 && i < count) TriggerEvent(_TravelEventIdList[static_cast<size_t>(i)]);
}

void EventMgr::GambleStone(int32_t price) {
  // Checked before the draw, so a player short of jade neither gambles nor pays.
  if (rules::Record().GetItemNum(ConstDef::JadeId) < price) {
    AutoTipPanel::ShowTip("仙玉不足");
    return;
  }
  // Any price other than 5, 10 or 15 has a chance of 0.
  int32_t chance = price == 5 ? 30 : price == 10 ? 50 : price == 15 ? 75 : 0;
  int32_t r = DeterministicRandomUtil::NextInt(0, 100, OptionDrawId());
  if (r < chance) {
    // The winning roll also picks the rock: 23 gives 23 % 5 = 3, the fourth id counting from
    // MetalRockId. The winning ranges (30, 50, 75) are multiples of 5, so they cover the five
    // rocks evenly.
    ItemInfo rock(ConstDef::MetalRockId + r % 5, 1);
    rules::Record().AddItem(rock);
    SecondPanel::ShowGetItem(rock);
  } else {
    SecondPanel::ShowPanel({}, "提示", "原石内部毫无灵性，是块废石。", false);
  }
  // Reached after a win and a loss alike: the price is charged either way.
  PlayerManager::Instance().AddItem(ConstDef::JadeId, -price);
}

void EventMgr::ChangeFlag(int32_t flag, int32_t flagValue) {
  std::vector<FlagData>& flags = rules::Record().EventData.FlagList;
  auto found = _FlagDict.find(flag);
  if (found == _FlagDict.end()) {
    flags.push_back(FlagData{.Flag = flag, .FlagValue = 0});
    // The new entry sits at the end: if it is the third flag, the size is now 3 and the stored
    // position is 2.
    found = _FlagDict.emplace(flag, flags.size() - 1).first;
  }
  flags[found->second].FlagValue = flagValue;
  rules::NoticeSave();
}

// The pointer leads into the record's FlagList, so don't keep it across a ChangeFlag that may add
// a flag and move the elements.
const FlagData* EventMgr::GetFlag(int32_t flag) const {
  auto found = _FlagDict.find(flag);
  if (found == _FlagDict.end()) return nullptr;
  const std::vector<FlagData>& flags = rules::Record().EventData.FlagList;
  return found->second < flags.size() ? &flags[found->second] : nullptr;
}

// A missing flag and one set to 0 look the same here; GetFlag tells them apart.
int32_t EventMgr::GetFlagValue(int32_t flag) const {
  const FlagData* entry = GetFlag(flag);
  return entry ? entry->FlagValue : 0;
}
