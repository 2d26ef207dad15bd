// Offers, grants and the daily count of rewarded ads.
#include "game/ads/AdManager.h"

#include <utility>

#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/util/PlatformHelper.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"
#include "platform/ads/CSJManager.h"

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
  if (!isFree && Data::PlayerData) Data::PlayerData->TodayAdNum += 1;
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->NoticeSave();
}

void AdManager::OnCSJAdResult(const ShowCSJResultEvent& evt) {
  if (evt.result != 0) return;
  CSJManager::Instance().LoadRewardAd();
  OnAdComplete(false);
}
