// What the record and saver tests share: a store in a fresh temporary file, a pinned clock in a
// fixed time zone (UTC+8, no daylight saving), an engine runtime, and recorders for log lines and events.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/TimeUtil.h"
#include "game/data/Data.h"

namespace savetest {

// Unix seconds of a wall-clock reading in the test zone (UTC+8).
inline int32_t LocalStamp(int year, int month, int day, int hour, int minute = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  return static_cast<int32_t>(timegm(&parts) - 8 * 3600);
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    Path = std::filesystem::temp_directory_path() /
           ("jx-save-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  std::string File(const std::string& name) const { return (Path / name).string(); }
  std::filesystem::path Path;
};

using LogLines = testing_support::LogLines;

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    if (const char* tz = std::getenv("TZ")) _OldTz = tz;
    setenv("TZ", "CST-8", 1);
    SetNow(LocalStamp(2024, 3, 10, 20));
    SaveHelper::Open(Folder.File("store.db"));
    // The settings are process-wide; every test starts from "nothing muted".
    Data::SetBSoundMute(false);
    Data::SetBMusicMute(false);
    Data::SetBShake(false);
    Data::PlayerData.reset();
    Data::PlayerDataKey = "PlayerDataSaveKey";
    Listener = Engine.GetScene().CreateObject("Listener");
    EventManger& bus = EventManger::Instance();
    bus.Register<ItemChangeEvent>(Listener, EventManger::CallBackType<ItemChangeEvent>::Keyed(
                                                &Items, [this](const ItemChangeEvent& e) { Items.push_back(e); }));
    bus.Register<SettingChangeEvent>(
        Listener, EventManger::CallBackType<SettingChangeEvent>::Keyed(
                      &Settings, [this](const SettingChangeEvent& e) { Settings.push_back(e); }));
  }

  void TearDown() override {
    Data::PlayerData.reset();
    SaveHelper::Close();
    TimeUtil::SetClock({});
    if (_OldTz) setenv("TZ", _OldTz->c_str(), 1);
    else unsetenv("TZ");
  }

  // Pins the device clock at the Unix second `stamp` and takes it as the reference time.
  void SetNow(int32_t stamp) {
    auto at = std::chrono::system_clock::time_point(std::chrono::seconds(stamp));
    TimeUtil::SetClock([at] { return at; });
    TimeUtil::SetServerTime(stamp);
  }

  std::optional<std::string> Stored(const std::string& key) const {
    if (!SaveHelper::Store().HasKey(key)) return std::nullopt;
    return SaveHelper::GetString(key, "");
  }
  // The record as stored under the default key; fails the test when there is none.
  PlayerData StoredRecord() const {
    std::optional<std::string> text = Stored("PlayerDataSaveKey");
    EXPECT_TRUE(text.has_value()) << "no record stored";
    return text ? PlayerData::FromJsonText(*text) : PlayerData();
  }

  TempFolder Folder;
  engine::Runtime Engine;
  engine::GameObject* Listener = nullptr;
  LogLines Log;
  // Deliveries seen by the listener object.
  std::vector<ItemChangeEvent> Items;
  std::vector<SettingChangeEvent> Settings;

 private:
  std::optional<std::string> _OldTz;
};

}  // namespace savetest
