// Unix timestamps corrected by a reference (server) time, their conversion to local calendar time
// through the device's time zone (TZ honoured), calendar-day comparison and the time left today.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "framework/util/DateTime.h"

class TimeUtil {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // 1970-01-01 00:00:00 UTC.
  static constexpr DateTime UnixStartTime{DateTime::UnixEpochTicks, DateTimeKind::Utc};

  // Reference time minus the device's local stamp when the reference was given, in seconds; 0 until then.
  inline static std::int64_t TimeDiff = 0;

  // Seconds (or milliseconds) from UnixStartTime to `dateTime` as plain clock readings (kinds
  // ignored), rounded to the nearest whole number with halves going to the even neighbour.
  static std::int64_t ToTimeSpawn(const DateTime& dateTime, bool isSecond);
  // The device's local wall-clock time counted from 1970-01-01 00:00: Unix time plus the UTC offset.
  static std::int64_t GetLocalTimeStamp(bool isSecond);
  // The last reference time given, in seconds; 0 until one is set.
  static std::int64_t ServerTime() { return _ServerTime; }
  // Stores the reference and sets TimeDiff so that GetTimeStamp() continues from it.
  static void SetServerTime(std::int64_t value);
  // The local stamp corrected by the reference, in seconds; the Unix time once the reference came
  // from the UTC clock.
  static std::int64_t GetTimeStamp();
  // As GetTimeStamp, in milliseconds.
  static std::int64_t GetTimeStampWM();
  // The instant `ts` seconds (or milliseconds) after UnixStartTime, as local calendar time.
  static DateTime ToLocalDateTime(std::int64_t ts, bool isSecond);
  // Local calendar time of GetTimeStamp().
  static DateTime GetDateTime();
  // Whole seconds from GetDateTime() to the next local midnight.
  static std::int32_t GetDayLeftTime();
  // Whole seconds from `now` to 00:00:00 of the calendar day after it, fractions dropped.
  static std::int32_t GetDayLeftTime(const DateTime& now);
  // True when both readings fall on the same year, month and day of month.
  static bool SameDay(const DateTime& dateTime1, const DateTime& dateTime2);
  // True when both second stamps fall on the same local calendar day. Taken in 64 bits so a stamp
  // from GetTimeStamp() is never cut short (32-bit seconds end in 2038).
  static bool SameDay(std::int64_t ts1, std::int64_t ts2);

  // The device clock now, as a UTC reading and as a local reading.
  static DateTime UtcNow();
  static DateTime Now();
  // Replaces the device clock (tests pin the instant); an empty function restores the system clock.
  static void SetClock(Clock clock);

 private:
  inline static std::int64_t _ServerTime = 0;
};
