// A calendar reading (date and time of day in 100-ns ticks) with the kind of clock it was read from;
// the value our time helpers and deterministic draws pass around.
#pragma once
#include <cstdint>

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
  // Ticks of 1970-01-01 00:00:00 counted from 0001-01-01 00:00:00.
  static constexpr std::int64_t UnixEpochTicks = 719'162 * TicksPerDay;

  // 100-ns ticks since 0001-01-01 00:00:00 on the reading's own clock.
  std::int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  // The reading at the given calendar parts (month 1–12); parts past their range carry into the
  // next unit (day 32 of January is 1 February).
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  int Year() const;
  int Month() const;  // 1–12
  int Day() const;    // 1–31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // 00:00:00 of the same calendar day, same kind.
  DateTime Date() const;
  DateTime AddDays(int days) const { return {Ticks + days * TicksPerDay, Kind}; }
  DateTime AddTicks(std::int64_t ticks) const { return {Ticks + ticks, Kind}; }
  // The 64-bit serialised form: the tick count with the kind in the two top bits.
  std::int64_t ToBinary() const;

  bool operator==(const DateTime&) const = default;
};
