// Time helpers over the C library's time-zone database: tzset() before each conversion so a
// changed TZ is seen, localtime_r for the zone's rules, timegm to read the local fields back as a count.
#include "framework/util/TimeUtil.h"

#include <ctime>
#include <utility>

namespace {

TimeUtil::Clock& DeviceClock() {
  static TimeUtil::Clock clock;
  return clock;
}

std::chrono::system_clock::time_point ClockNow() {
  const TimeUtil::Clock& clock = DeviceClock();
  return clock ? clock() : std::chrono::system_clock::now();
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Local wall-clock seconds since 1970-01-01 00:00 of the Unix second `unixSeconds`.
std::int64_t LocalWallSeconds(std::int64_t unixSeconds) {
  tzset();
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return unixSeconds;  // outside the zone database's range: no offset
  return static_cast<std::int64_t>(timegm(&local));
}

// Unix instant in ticks since 1970 (floor) to a reading of the given kind.
DateTime FromUnixTicks(std::int64_t unixTicks, bool local) {
  std::int64_t seconds = FloorDiv(unixTicks, DateTime::TicksPerSecond);
  std::int64_t fraction = unixTicks - seconds * DateTime::TicksPerSecond;
  std::int64_t wall = local ? LocalWallSeconds(seconds) : seconds;
  return {DateTime::UnixEpochTicks + wall * DateTime::TicksPerSecond + fraction,
          local ? DateTimeKind::Local : DateTimeKind::Utc};
}

std::int64_t NowUnixTicks() {
  auto sinceEpoch = ClockNow().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch)
      .count();
}

}  // namespace

std::int64_t TimeUtil::ToTimeSpawn(const DateTime& dateTime, bool isSecond) {
  // Exact integer rounding: the tick difference is whole, so no floating error can move a half.
  std::int64_t unit = isSecond ? DateTime::TicksPerSecond : DateTime::TicksPerMillisecond;
  std::int64_t ticks = dateTime.Ticks - UnixStartTime.Ticks;
  std::int64_t quotient = FloorDiv(ticks, unit);
  std::int64_t twiceRest = 2 * (ticks - quotient * unit);
  if (twiceRest > unit || (twiceRest == unit && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

std::int64_t TimeUtil::GetLocalTimeStamp(bool isSecond) { return ToTimeSpawn(Now(), isSecond); }

void TimeUtil::SetServerTime(std::int64_t value) {
  _ServerTime = value;
  TimeDiff = value - GetLocalTimeStamp(true);
}

std::int64_t TimeUtil::GetTimeStamp() { return GetLocalTimeStamp(true) + TimeDiff; }

std::int64_t TimeUtil::GetTimeStampWM() { return GetLocalTimeStamp(false) + TimeDiff * 1000; }

DateTime TimeUtil::ToLocalDateTime(std::int64_t ts, bool isSecond) {
  std::int64_t unit = isSecond ? DateTime::TicksPerSecond : DateTime::TicksPerMillisecond;
  return FromUnixTicks(ts * unit, true);
}

DateTime TimeUtil::GetDateTime() { return ToLocalDateTime(GetTimeStamp(), true); }

std::int32_t TimeUtil::GetDayLeftTime() { return GetDayLeftTime(GetDateTime()); }

std::int32_t TimeUtil::GetDayLeftTime(const DateTime& now) {
  DateTime midnight = now.Date().AddDays(1);
  return static_cast<std::int32_t>((midnight.Ticks - now.Ticks) / DateTime::TicksPerSecond);
}

bool TimeUtil::SameDay(const DateTime& dateTime1, const DateTime& dateTime2) {
  return dateTime1.Year() == dateTime2.Year() && dateTime1.Month() == dateTime2.Month() &&
         dateTime1.Day() == dateTime2.Day();
}

bool TimeUtil::SameDay(std::int64_t ts1, std::int64_t ts2) {
  return SameDay(ToLocalDateTime(ts1, true), ToLocalDateTime(ts2, true));
}

DateTime TimeUtil::UtcNow() { return FromUnixTicks(NowUnixTicks(), false); }

DateTime TimeUtil::Now() { return FromUnixTicks(NowUnixTicks(), true); }

void TimeUtil::SetClock(Clock clock) { DeviceClock() = std::move(clock); }
