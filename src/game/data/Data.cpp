// Loading and saving the player record and the settings, and the record's item bookkeeping (kept
// here rather than with the JSON form because it asks the saver for a save and raises events).
#include "game/data/Data.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/WrapMath.h"
#include "game/data/ConstDef.h"
#include "game/data/DataSaveManager.h"

namespace {

constexpr const char* SoundKey = "Save_BSoundMute";
constexpr const char* MusicKey = "Save_BMusicMute";
constexpr const char* ShakeKey = "Save_BShakeMute";
constexpr const char* SpeedKey = "Save_GameSpeed";
constexpr const char* SkipFightKey = "Save_BSkipFight";
// Unreadable records are kept under "<record key>.corrupt.<n>", n counting up, newest last.
constexpr const char* CorruptSuffix = ".corrupt.";
constexpr size_t MaxKeptRecords = 5;

constexpr int32_t MusicOption = 1;
constexpr int32_t SoundOption = 2;
constexpr int32_t ShakeOption = 3;

void ChangeSetting(bool& setting, bool value, const char* key, int32_t option) {
  if (setting == value) return;
  setting = value;
  SaveHelper::SetInt(key, value ? 1 : 0);
  EventManger::Instance().Excute(SettingChangeEvent{.SettingOption = option, .IsMute = value});
}

int32_t NowStamp() { return static_cast<int32_t>(TimeUtil::GetTimeStamp()); }

const char* TypeName(engine::KeyValueStore::ValueType type) {
  using T = engine::KeyValueStore::ValueType;
  switch (type) {
    case T::Integer: return "an INTEGER";
    case T::Real: return "a REAL";
    case T::Blob: return "a BLOB";
    case T::Null: return "a NULL";
    default: return "text";
  }
}

// The number of a kept copy's key, or 0 for a key of another form.
int64_t KeptNumber(const std::string& key, size_t prefixLength) {
  int64_t n = 0;
  if (key.size() == prefixLength || key.size() > prefixLength + 15) return 0;
  for (size_t i = prefixLength; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return 0;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

// Copies the value under the record key, as stored, to the next numbered key and drops the oldest
// copies beyond the bound. Gives the new key; throws engine::StoreError when the copy cannot be
// written, so a new record is never started over the only copy of an old one.
std::string KeepUnreadableRecord(const std::string& recordKey) {
  engine::KeyValueStore& store = SaveHelper::Store();
  std::string prefix = recordKey + CorruptSuffix;
  std::vector<int64_t> numbers;
  for (const std::string& key : store.KeysWithPrefix(prefix))
    if (int64_t n = KeptNumber(key, prefix.size())) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  std::string keep = prefix + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
  if (!store.CopyValue(recordKey, keep))
    throw engine::StoreError("the unreadable player record could not be kept under \"" + keep + "\"");
  // Only once the new copy is safely written do the oldest make room.
  numbers.push_back(0);  // the new copy, which always stays
  for (size_t i = 0; i + MaxKeptRecords < numbers.size(); ++i) store.DeleteKey(prefix + std::to_string(numbers[i]));
  return keep;
}

// The record's own field for the item, or null for an item counted in ItemList.
int32_t* DedicatedField(PlayerData& p, int32_t itemId) {
  switch (itemId) {
    case ConstDef::LifeId: return &p.Life;
    case ConstDef::TalentId: return &p.Talent;
    case ConstDef::FightId: return &p.Fight;
    case ConstDef::LuckyId: return &p.Lucky;
    case ConstDef::ExpId: return &p.Exp;
    case ConstDef::ReincarnationDamage: return &p.ReincarnationSwordDamage;
    case ConstDef::ExtraAttack: return &p.ExtraAttack;
    default: return nullptr;
  }
}

ItemInfo& FindOrAppendItem(PlayerData& p, int32_t itemId) {
  for (ItemInfo& info : p.ItemData.ItemList)
    if (info.ItemId == itemId) return info;
  return p.ItemData.ItemList.emplace_back(itemId, 0);
}

void AfterItemChange(int32_t itemId) {
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->NoticeSave();
  EventManger::Instance().Excute(ItemChangeEvent{.ItemId = itemId});
}

}  // namespace

// ---- Data ----

void Data::Init(const std::string& uid) {
  SetBSoundMute(SaveHelper::GetInt(SoundKey, 0) == 1);
  SetBMusicMute(SaveHelper::GetInt(MusicKey, 0) == 1);
  SetBShake(SaveHelper::GetInt(ShakeKey, 0) == 1);
  SetGameSpeed(SaveHelper::GetInt(SpeedKey, 1));
  SetBSkipFight(SaveHelper::GetInt(SkipFightKey, 0) == 1);
  InitPlayerData(uid);
}

void Data::InitPlayerData(const std::string& uid) {
  PlayerDataKey = "PlayerDataSaveKey" + uid;
  PlayerData.reset();
  _KeptUnreadableRecord.clear();
  using ValueType = engine::KeyValueStore::ValueType;
  ValueType stored = SaveHelper::Store().TypeOf(PlayerDataKey);
  if (stored != ValueType::Absent) {
    std::string problem;
    if (stored != ValueType::Text) {
      problem = std::string("player record: stored as ") + TypeName(stored) + ", not as text";
    } else {
      try {
        PlayerData = std::make_unique<::PlayerData>(::PlayerData::FromJsonText(SaveHelper::GetString(PlayerDataKey, "")));
      } catch (const PlayerDataFormatError& e) {
        problem = e.what();
      }
    }
    if (!problem.empty()) {
      // The new record will be saved over this key; the player's old one must survive somewhere.
      _KeptUnreadableRecord = KeepUnreadableRecord(PlayerDataKey);
      Log::Error(problem + "; the stored value is kept under \"" + _KeptUnreadableRecord +
                 "\" and a new record is started");
    }
  }
  if (!PlayerData) PlayerData = std::make_unique<::PlayerData>();

  TimeUtil::SetServerTime(TimeUtil::ToTimeSpawn(TimeUtil::UtcNow(), true));
  int32_t now = NowStamp();
  if (!TimeUtil::SameDay(PlayerData->LastSaveTime, now)) ResetDayPlayerData();
  PlayerData->LoadedDayCheck.At = now;
}

bool Data::SaveData() {
  if (!PlayerData) return false;
  int32_t now = NowStamp();
  int32_t since = std::max(PlayerData->LastSaveTime, PlayerData->LoadedDayCheck.At);
  if (!TimeUtil::SameDay(since, now)) ResetDayPlayerData();
  PlayerData->LastSaveTime = now;
  bool written = false;
  const std::string text = PlayerData->ToJsonText();
  try {
    written = SaveHelper::SetString(PlayerDataKey, text);
  } catch (const engine::StoreError& e) {
    Log::Error(e.what());
  }
  if (written) {
    _FailedSaves = 0;
    if (OnSaved) OnSaved(text);
    return true;
  }
  // The record stays in memory; asking the saver again brings the next try one notice away, so a
  // full disk or a locked file costs a few tries and not the player's progress.
  Log::Error("玩家存档保存失败，稍后重试");
  // One failure is usually passing (a locked file); a run of them is a full disk the player can free,
  // and is told once, not at every retry.
  if (++_FailedSaves == FailedSavesBeforeTip) EventManger::Instance().Excute(ShowTipEvent{.Tip = SaveFailingTip});
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->NoticeSave();
  return false;
}

void Data::ResetDayPlayerData() {
  if (PlayerData) PlayerData->TodayAdNum = 0;
}

void Data::SetBSoundMute(bool value) { ChangeSetting(_BSoundMute, value, SoundKey, SoundOption); }

void Data::SetBMusicMute(bool value) { ChangeSetting(_BMusicMute, value, MusicKey, MusicOption); }

void Data::SetBShake(bool value) { ChangeSetting(_BShake, value, ShakeKey, ShakeOption); }

void Data::SetGameSpeed(int32_t speed) {
  if (speed != 2 && speed != 4) speed = 1;
  // Applied even when unchanged: a new runtime starts its clock at 1.
  if (engine::Runtime::HasCurrent()) engine::Time::SetTimeScale(speed);
  if (_GameSpeed == speed) return;
  _GameSpeed = speed;
  SaveHelper::SetInt(SpeedKey, speed);
}

void Data::SetBSkipFight(bool value) {
  if (_BSkipFight == value) return;
  _BSkipFight = value;
  SaveHelper::SetInt(SkipFightKey, value ? 1 : 0);
}

// ---- PlayerData's item bookkeeping ----

void PlayerData::AddItem(const ItemInfo& info) { AddItem(info.ItemId, info.ItemNum); }

void PlayerData::AddItem(int32_t itemId, int32_t itemNum) {
  if (int32_t* field = DedicatedField(*this, itemId)) {
    *field = WrapAdd(*field, itemNum);
  } else {
    ItemInfo& entry = FindOrAppendItem(*this, itemId);
    entry.ItemNum = WrapAdd(entry.ItemNum, itemNum);
  }
  AfterItemChange(itemId);
}

void PlayerData::ChangeItem(int32_t itemId, int32_t itemNum) {
  if (int32_t* field = DedicatedField(*this, itemId)) *field = itemNum;
  FindOrAppendItem(*this, itemId).ItemNum = itemNum;
  AfterItemChange(itemId);
}
