// Loading and saving the player record and the settings, and the record's item bookkeeping (kept
// here rather than with the JSON form because it asks the saver for a save and raises events).
#include "game/data/Data.h"

#include <algorithm>

#include <cstdint>

#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/data/ConstDef.h"
#include "game/data/DataSaveManager.h"

namespace {

constexpr const char* SoundKey = "Save_BSoundMute";
constexpr const char* MusicKey = "Save_BMusicMute";
constexpr const char* ShakeKey = "Save_BShakeMute";
constexpr const char* CorruptSuffix = ".corrupt";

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

// Counts wrap as 32-bit integers do; they are never clamped.
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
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
  InitPlayerData(uid);
}

void Data::InitPlayerData(const std::string& uid) {
  PlayerDataKey = "PlayerDataSaveKey" + uid;
  PlayerData.reset();
  std::string text = SaveHelper::GetString(PlayerDataKey, "");
  if (!text.empty()) {
    try {
      PlayerData = std::make_unique<::PlayerData>(::PlayerData::FromJsonText(text));
    } catch (const PlayerDataFormatError& e) {
      // The new record will be saved over this key; the player's old one must survive somewhere.
      std::string keep = PlayerDataKey + CorruptSuffix;
      if (!SaveHelper::SetString(keep, text))
        throw engine::StoreError("the unreadable player record could not be kept under \"" + keep + "\"");
      Log::Error(std::string(e.what()) + "; the stored text is kept under \"" + keep +
                 "\" and a new record is started");
    }
  }
  if (!PlayerData) PlayerData = std::make_unique<::PlayerData>();

  TimeUtil::SetServerTime(TimeUtil::ToTimeSpawn(TimeUtil::UtcNow(), true));
  int32_t now = NowStamp();
  if (!TimeUtil::SameDay(PlayerData->LastSaveTime, now)) ResetDayPlayerData();
  PlayerData->LoadedDayCheck.At = now;
}

void Data::SaveData() {
  if (!PlayerData) return;
  int32_t now = NowStamp();
  int32_t since = std::max(PlayerData->LastSaveTime, PlayerData->LoadedDayCheck.At);
  if (!TimeUtil::SameDay(since, now)) ResetDayPlayerData();
  PlayerData->LastSaveTime = now;
  SaveHelper::SetString(PlayerDataKey, PlayerData->ToJsonText());
}

void Data::ResetDayPlayerData() {
  if (PlayerData) PlayerData->TodayAdNum = 0;
}

void Data::SetBSoundMute(bool value) { ChangeSetting(_BSoundMute, value, SoundKey, SoundOption); }

void Data::SetBMusicMute(bool value) { ChangeSetting(_BMusicMute, value, MusicKey, MusicOption); }

void Data::SetBShake(bool value) { ChangeSetting(_BShake, value, ShakeKey, ShakeOption); }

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
