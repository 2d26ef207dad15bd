// Offers, grants and the daily count of rewarded ads.
#include "game/ads/AdManager.h"

#include <utility>

#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/util/PlatformHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"
#include "platform/ads/CSJManager.h"

namespace {

// The record resets today's count only when it is saved. After midnight, or for a record never
// saved, the count still belongs to an earlier day: read, it would grant free ads on yesterday's
// count; raised, the next save would wipe the ad just watched. Saving first runs that reset.
void BringCountToToday() {
  if (!TimeUtil::SameDay(Data::PlayerData->LastSaveTime, TimeUtil::GetTimeStamp())) Data::SaveData();
}

}  // namespace

void AdManager::InitAd() {
  if (PlatformHelper::PlatformType != PlatformType::Andriod) return;
  CSJManager::Instance().InitAd();
  EventManger::Instance().Register<ShowCSJResultEvent>(MakeDelegate<&AdManager::OnCSJAdResult>());
}

void AdManager::ShowAd(CallBack callBack) {
  _AdCallBack = std::move(callBack);
  if (!Data::PlayerData) {
    Log::Error("玩家数据未加载，无法观看广告");
    return;
  }
  BringCountToToday();
  if (Data::PlayerData->TodayAdNum >= Config::MaxAdNum()) {
    OnAdComplete(true);
  } else if (PlatformHelper::IsWX()) {
    // No ads on the mini-game hosts in this build.
  } else if (PlatformHelper::IsAndroid()) {
    CSJManager::Instance().ShowRewardAd();
  } else {
    OnAdComplete(false);
  }
}

void AdManager::OnAdComplete(bool isFree) {
  if (_AdCallBack) {
    // A copy: the callback may make the next offer, which replaces the stored one.
    CallBack callBack = _AdCallBack;
    callBack(true);
  }
  if (!isFree && Data::PlayerData) {
    BringCountToToday();
    Data::PlayerData->TodayAdNum += 1;
  }
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->NoticeSave();
}

void AdManager::OnCSJAdResult(const ShowCSJResultEvent& evt) {
  if (evt.result != 0) return;
  CSJManager::Instance().LoadRewardAd();
  OnAdComplete(false);
}
