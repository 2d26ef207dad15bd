// The player's state for the whole process: the one player record, its store key, and the three
// sound and vibration settings, with loading, saving and the daily reset.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/data/PlayerData.h"

class Data {
 public:
  // The record; empty until Init.
  inline static std::unique_ptr<::PlayerData> PlayerData;
  // The record's store key: "PlayerDataSaveKey" followed by the uid given to Init.
  inline static std::string PlayerDataKey = "PlayerDataSaveKey";

  // Loads the three settings (sound, music, vibration), then the record. Throws engine::StoreError
  // when the store is missing or cannot be read.
  static void Init(const std::string& uid);
  // Loads the record stored under "PlayerDataSaveKey" + uid, or makes a new one. A stored value that
  // cannot be read (bad text, or not stored as text) is copied as it is to the record key +
  // ".corrupt.<n>" (n counting up; the newest five are kept), logged, and a new record is used
  // (throws engine::StoreError if that copy cannot be written, so nothing is overwritten unkept).
  // Then sets the server time and runs the daily reset when the last save was on another day.
  static void InitPlayerData(const std::string& uid);
  // Where the last load kept an unreadable record; empty when it read (or there was none).
  static const std::string& KeptUnreadableRecord() { return _KeptUnreadableRecord; }
  // Writes the record now, after the daily reset if the day changed and with LastSaveTime stamped.
  // True when written; false without a record or when the write failed, which is logged and asks the
  // saver for another try soon.
  // After FailedSavesBeforeTip failures in a row the player is told once, with the tip SaveFailingTip;
  // a save that goes through starts the count again.
  static bool SaveData();
  static constexpr int FailedSavesBeforeTip = 3;
  // Called with the record's text after each save that went through (the kill test's witness).
  inline static std::function<void(const std::string& text)> OnSaved;
  static constexpr const char* SaveFailingTip = "存档失败，请检查手机存储空间";
  // The daily reset: today's ad count back to 0.
  static void ResetDayPlayerData();

  // The settings: true = muted (sound effects, music) or switched off (vibration). A write of a new
  // value stores it as 1/0 and raises SettingChangeEvent (2 sound, 1 music, 3 vibration); a write
  // of the current value does nothing.
  static bool BSoundMute() { return _BSoundMute; }
  static void SetBSoundMute(bool value);
  static bool BMusicMute() { return _BMusicMute; }
  static void SetBMusicMute(bool value);
  static bool BShake() { return _BShake; }
  static void SetBShake(bool value);

  // How fast the game runs: 1, 2 or 4, applied as the game clock's time scale, so at 1 every timing
  // is the game's own. Stored under "Save_GameSpeed"; any other value reads and writes as 1.
  static int32_t GameSpeed() { return _GameSpeed; }
  static void SetGameSpeed(int32_t speed);
  // True = a fight is settled at once and only its outcome is shown. Stored under "Save_BSkipFight".
  static bool BSkipFight() { return _BSkipFight; }
  static void SetBSkipFight(bool value);

 private:
  inline static bool _BSoundMute = false;
  inline static bool _BMusicMute = false;
  inline static bool _BShake = false;
  inline static int32_t _GameSpeed = 1;
  inline static bool _BSkipFight = false;
  inline static std::string _KeptUnreadableRecord;
  inline static int _FailedSaves = 0;  // failed saves since the last one that went through
};
