// The saver: batches the record's saves on the fixed step — soon after a notice, every 30 s in any
// case — and saves at once when the application is paused.
#pragma once
#include <cstdint>

#include "framework/core/SceneSingleton.h"
#include "framework/events/Events.h"

class DataSaveManager final : public SceneSingleton<DataSaveManager> {
 public:
  // Seconds of fixed-step time between saves without notices.
  static constexpr int32_t DataSaveTime = 30;
  // Seconds from a notice to its save.
  static constexpr double NoticeSpace = 0.2;

  // Fixed-step seconds since the last save; a save is due when it reaches DataSaveTime.
  double Timer = 0;

  // Subscribes to NoticeDataSave on the bus, owned by this object.
  void Init();
  // Brings the next save to NoticeSpace away unless it is already at least that close.
  void NoticeSave();
  // Saves now and starts the 30 s count again; false when the write failed (Data then asks for a retry).
  bool SaveData();
  // Saves (as SaveData) when Timer has reached DataSaveTime.
  void CheckSaveData();
  // Saves at once when paused; resuming does nothing.
  void OnApplicationPause(bool paused) override;

 protected:
  void FixedUpdate() override;

 private:
  void OnNoticeDataSave(const NoticeDataSave& e);
};
