// Calendar arithmetic of DateTime through the proleptic Gregorian calendar of <chrono>.
#include "framework/util/DateTime.h"

#include <chrono>

namespace {

// Rounds down where C++ division rounds towards zero: -1 by 12 gives -1, not 0. Dates before 1970
// and months below 1 rely on this.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of the reading's calendar day.
std::int64_t UnixDay(std::int64_t ticks) {
  return FloorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerDay);
}

std::chrono::year_month_day Civil(std::int64_t ticks) {
  return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{UnixDay(ticks)}}};
}

// Because `UnixDay` rounds down, the result stays from 0 to `TicksPerDay` - 1 even before 1970.
std::int64_t TickOfDay(std::int64_t ticks) {
  return ticks - DateTime::UnixEpochTicks - UnixDay(ticks) * DateTime::TicksPerDay;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond, DateTimeKind kind) {
  // Month overflow is folded into the year first so the day arithmetic below starts from a real month.
  int monthIndex = month - 1;
  // Month 14 has index 13, which carries one year and leaves index 1, February; month 0 has index
  // -1, which carries -1 and leaves 11, December of the year before.
  int yearCarry = static_cast<int>(FloorDiv(monthIndex, 12));
  monthIndex -= yearCarry * 12;
  std::chrono::sys_days first{std::chrono::year{year + yearCarry} /
                              std::chrono::month{static_cast<unsigned>(monthIndex + 1)} / std::chrono::day{1}};
  // Days are added as a plain count from the first of the month, so day 0 is the last day of the
  // previous month.
  std::int64_t unixDay = first.time_since_epoch().count() + (day - 1);
  // Widening `hour` first keeps the whole sum in 64 bits; hour 25 simply lands at 01:00 on the
  // next day.
  std::int64_t ticks = UnixEpochTicks + unixDay * TicksPerDay +
                       ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * TicksPerSecond +
                       static_cast<std::int64_t>(millisecond) * TicksPerMillisecond;
  return {ticks, kind};
}

int DateTime::Year() const { return static_cast<int>(Civil(Ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Civil(Ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Civil(Ticks).day())); }
int DateTime::Hour() const { return static_cast<int>(TickOfDay(Ticks) / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(TickOfDay(Ticks) / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TickOfDay(Ticks) / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TickOfDay(Ticks) / TicksPerMillisecond % 1000); }

DateTime DateTime::Date() const { return {Ticks - TickOfDay(Ticks), Kind}; }

std::int64_t DateTime::ToBinary() const {
  // The shift is done unsigned because `Local` (2) reaches bit 63, which makes the result
  // negative. The kind stays separate only while `Ticks` is non-negative and below 2^62. Draws
  // seeded by a time hash this number, so equal ticks of different kinds give different seed
  // texts.
  std::uint64_t bits = static_cast<std::uint64_t>(Ticks) | (static_cast<std::uint64_t>(Kind) << 62);
  return static_cast<std::int64_t>(bits);
}
