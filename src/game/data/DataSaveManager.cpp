// The saver's notice window, its fixed-step count and the save on pause.
#include "game/data/DataSaveManager.h"

#include "engine/core/Time.h"
#include "framework/events/EventManger.h"
#include "game/data/Data.h"

namespace {

// Sums of 0.02 s steps miss 30 by a rounding error (29.999999999999996 after a notice and ten
// ticks); a microsecond of slack lets the save fall on the tick it is meant for.
constexpr double Slack = 1e-6;

}  // namespace

void DataSaveManager::Init() {
  EventManger::Instance().Register<NoticeDataSave>(GetGameObject(),
                                                    MakeDelegate<&DataSaveManager::OnNoticeDataSave>(this));
}

void DataSaveManager::NoticeSave() {
  if (Timer + NoticeSpace < DataSaveTime) Timer = DataSaveTime - NoticeSpace;
}

bool DataSaveManager::SaveData() {
  Timer = 0;
  return Data::SaveData();
}

void DataSaveManager::CheckSaveData() {
  if (Timer + Slack >= DataSaveTime) SaveData();
}

void DataSaveManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

void DataSaveManager::FixedUpdate() {
  Timer += engine::Time::FixedDeltaTime();
  CheckSaveData();
}

void DataSaveManager::OnNoticeDataSave(const NoticeDataSave&) { NoticeSave(); }
