// Timestamps, local calendar conversion and day arithmetic, run under several time zones with the
// device clock pinned to a chosen instant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/TimeUtil.h"

namespace {

using std::chrono::system_clock;

// Unix seconds of a UTC calendar reading.
std::int64_t UnixOf(int y, int mo, int d, int h, int mi, int s) {
  // Passing true asks for seconds, and a reading built from whole seconds leaves nothing to round.
  return TimeUtil::ToTimeSpawn(DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Utc), true);
}

// Sets TZ for the test and puts the previous one and the system clock back afterwards. POSIX zone
// strings need no zone database.
class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text is copied into a string because a later setenv may invalidate the pointer getenv
    // returned. An unset TZ gives null, so the optional stays empty and TearDown unsets the
    // variable instead of setting it to an empty text.
    if (const char* tz = std::getenv("TZ")) _SavedTz = tz;
  }
  void TearDown() override {
    if (_SavedTz) setenv("TZ", _SavedTz->c_str(), 1);
    else unsetenv("TZ");
    // The C library keeps the zone it last loaded, so the restored variable takes effect only once
    // it is read again here.
    tzset();
    // The clock and TimeDiff are static state shared by the whole test process; left as they are,
    // they would carry one test's pinned instant and offset into the next.
    TimeUtil::SetClock({});
    TimeUtil::TimeDiff = 0;
  }
  static void UseZone(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  // Pins the device clock at a Unix instant (seconds plus milliseconds) and sets the reference
  // from the UTC clock, as loading the player record does.
  static void PinClockAndReference(std::int64_t unixSeconds, int milliseconds = 0) {
    auto instant = system_clock::time_point(std::chrono::seconds(unixSeconds) + std::chrono::milliseconds(milliseconds));
    // The instant is captured by value, since the clock is still called after this function has
    // returned. Each call gives the same time, so stamps taken one after another can be compared
    // exactly.
    TimeUtil::SetClock([instant] { return instant; });
    // This has to follow SetClock, because the reference is read from the clock that was just
    // pinned. It also depends on the active zone, so tests call UseZone first and pin again after
    // each change of zone.
    TimeUtil::SetServerTime(TimeUtil::ToTimeSpawn(TimeUtil::UtcNow(), true));
  }

 private:
  std::optional<std::string> _SavedTz;
};

// A value halfway between two units goes to the even one: 2.5 s gives 2 and 3.5 s gives 4, and
// likewise below the epoch, where -2.5 s gives -2. One tick more than 2.5 s is no longer a half
// and gives 3. The same rule holds when the unit is milliseconds.
TEST(TimeUtilTest, ToTimeSpawnRoundsHalvesToEven) {
  struct Case {
    std::int64_t TicksAfterEpoch;
    bool IsSecond;
    std::int64_t Expected;
  };
  // The rows multiply before they divide, so 25 * S / 10 is exactly two and a half seconds in
  // integer ticks and no floating-point error can move it off the half.
  constexpr std::int64_t S = DateTime::TicksPerSecond, Ms = DateTime::TicksPerMillisecond;
  const std::vector<Case> cases = {
      {25 * S / 10, true, 2},   {35 * S / 10, true, 4},   {S / 2, true, 0},          {15 * S / 10, true, 2},
      {25 * S / 10 + 1, true, 3}, {25 * S / 10 - 1, true, 2}, {-25 * S / 10, true, -2}, {-35 * S / 10, true, -4},
      {25 * Ms / 10, false, 2}, {35 * Ms / 10, false, 4}, {86'400 * S, true, 86'400}, {86'400 * S, false, 86'400'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TicksAfterEpoch);
    EXPECT_EQ(TimeUtil::ToTimeSpawn(TimeUtil::UnixStartTime.AddTicks(c.TicksAfterEpoch), c.IsSecond), c.Expected);
  }
}

// The kind of a DateTime adds no zone offset: 08:00 on 15 January 2024 gives the same number for
// all three kinds. The zone tests below rely on this when they turn a local reading into seconds
// and expect the Unix time plus the offset.
TEST(TimeUtilTest, ToTimeSpawnTakesReadingsAsTheyStandWhateverTheirKind) {
  for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified})
    EXPECT_EQ(TimeUtil::ToTimeSpawn(DateTime::FromParts(2024, 1, 15, 8, 0, 0, 0, kind), true), 1'705'305'600);
}

TEST(TimeUtilTest, SameDayComparesYearMonthAndDay) {
  struct Case {
    DateTime A, B;
    bool Same;
  };
  // Each row that differs does so in one respect: the month with the same day number, the year
  // with the same month and day, or a single millisecond across midnight.
  const std::vector<Case> cases = {
      {DateTime::FromParts(2024, 1, 15), DateTime::FromParts(2024, 2, 15), false},
      {DateTime::FromParts(2024, 1, 15, 8, 0, 0), DateTime::FromParts(2024, 1, 15, 23, 59, 0), true},
      {DateTime::FromParts(2024, 1, 15), DateTime::FromParts(2023, 1, 15), false},
      {DateTime::FromParts(2024, 1, 15, 23, 59, 59, 999), DateTime::FromParts(2024, 1, 16), false},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeUtil::SameDay(c.A, c.B), c.Same);
}

TEST(TimeUtilTest, DayLeftTimeCountsWholeSecondsToTheNextMidnight) {
  struct Case {
    DateTime Now;
    std::int32_t Expected;
  };
  // A started second is not counted: at 23:59:59.500 half a second is left and the result is 0,
  // and at 12:00:00.900 it is 43199 rather than 43200. Exactly at midnight the whole day of 86400
  // seconds is still ahead, not 0. The last two rows cross the end of a leap February and the end
  // of a year.
  const std::vector<Case> cases = {
      {DateTime::FromParts(2024, 1, 15, 23, 59, 59, 500, DateTimeKind::Local), 0},
      {DateTime::FromParts(2024, 1, 15, 0, 0, 0, 0, DateTimeKind::Local), 24 * 3600},
      {DateTime::FromParts(2024, 1, 15, 12, 0, 0, 900, DateTimeKind::Local), 12 * 3600 - 1},
      {DateTime::FromParts(2024, 2, 29, 23, 0, 0, 0, DateTimeKind::Local), 3600},
      {DateTime::FromParts(2023, 12, 31, 23, 59, 58, 0, DateTimeKind::Local), 2},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeUtil::GetDayLeftTime(c.Now), c.Expected);
}

TEST(TimeUtilTest, DateTimeCalendarPartsAndSerialisedForm) {
  DateTime t = DateTime::FromParts(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
  EXPECT_EQ(t.Year(), 2024);
  EXPECT_EQ(t.Month(), 2);
  EXPECT_EQ(t.Day(), 29);
  EXPECT_EQ(t.Hour(), 13);
  EXPECT_EQ(t.Minute(), 45);
  EXPECT_EQ(t.Second(), 30);
  EXPECT_EQ(t.Millisecond(), 250);
  // Parts beyond their range carry over instead of being refused: 32 January becomes 1 February,
  // and month 13 becomes January of the next year.
  EXPECT_EQ(DateTime::FromParts(2024, 1, 32), DateTime::FromParts(2024, 2, 1));
  EXPECT_EQ(DateTime::FromParts(2024, 13, 1), DateTime::FromParts(2025, 1, 1));
  EXPECT_EQ(DateTime::FromParts(1, 1, 1).Ticks, 0);
  // Ticks count from 1 January of year 1. The Unix epoch lies 719162 days later, at
  // 864,000,000,000 ticks a day.
  EXPECT_EQ(TimeUtil::UnixStartTime.Ticks, 621'355'968'000'000'000);
  // The serialised form keeps the kind in bits above the ticks: Utc sets bit 62, while the default
  // kind in the line below adds nothing.
  EXPECT_EQ(t.ToBinary(), t.Ticks | (std::int64_t{1} << 62));
  EXPECT_EQ(DateTime::FromParts(2024, 1, 1).ToBinary(), DateTime::FromParts(2024, 1, 1).Ticks);
}

// One zone per row: its POSIX TZ text and its UTC offset in seconds in January and in July.
struct Zone {
  // POSIX counts the offset westward, so its sign is the reverse of the usual one: CST-8 is eight
  // hours ahead of UTC. Angle brackets allow digits and signs in a zone name. M3.2.0 and M11.1.0
  // start and end summer time on the second Sunday of March and the first Sunday of November.
  const char* Tz;
  // Positive to the east, the opposite of the number in Tz.
  std::int64_t JanuaryOffset, JulyOffset;
};
const std::vector<Zone> Zones = {
    {"UTC0", 0, 0},
    {"CST-8", 8 * 3600, 8 * 3600},
    {"EST5EDT,M3.2.0,M11.1.0", -5 * 3600, -4 * 3600},
    {"IST-5:30", 5 * 3600 + 1800, 5 * 3600 + 1800},
    {"<+1245>-12:45", 12 * 3600 + 2700, 12 * 3600 + 2700},
    {"<-03>3", -3 * 3600, -3 * 3600},
};

// The values checked here belong together: the local stamp is the Unix time plus the zone offset,
// TimeDiff is the negated offset, and their sum is the Unix time again. Under CST-8 the local
// stamp runs 28800 ahead and TimeDiff is -28800. January and July are both tried so that a zone
// with summer time must use the offset of the instant, -18000 or -14400.
TEST_F(TimeZoneTest, ReferenceFromTheUtcClockGivesUnixTimeAndLocalCalendar) {
  const std::int64_t january = UnixOf(2024, 1, 15, 12, 0, 0), july = UnixOf(2024, 7, 15, 12, 0, 0);
  for (const Zone& zone : Zones) {
    SCOPED_TRACE(zone.Tz);
    UseZone(zone.Tz);
    for (auto [instant, offset] : {std::pair{january, zone.JanuaryOffset}, std::pair{july, zone.JulyOffset}}) {
      PinClockAndReference(instant);
      EXPECT_EQ(TimeUtil::GetLocalTimeStamp(true), instant + offset);
      EXPECT_EQ(TimeUtil::GetTimeStamp(), instant);
      EXPECT_EQ(TimeUtil::GetTimeStampWM(), instant * 1000);
      EXPECT_EQ(TimeUtil::TimeDiff, -offset);
      DateTime local = TimeUtil::GetDateTime();
      EXPECT_EQ(local.Kind, DateTimeKind::Local);
      EXPECT_EQ(TimeUtil::ToTimeSpawn(local, true), instant + offset);
    }
  }
}

TEST_F(TimeZoneTest, ToLocalDateTimeConvertsMillisecondsToo) {
  UseZone("IST-5:30");
  // 18:29:59.750 UTC plus five and a half hours is 23:59:59.750, so losing the milliseconds or
  // rounding them up would show.
  DateTime local = TimeUtil::ToLocalDateTime(UnixOf(2024, 1, 15, 18, 29, 59) * 1000 + 750, false);
  EXPECT_EQ(local, DateTime::FromParts(2024, 1, 15, 23, 59, 59, 750, DateTimeKind::Local));
  UseZone("EST5EDT,M3.2.0,M11.1.0");
  // A negative stamp counts back from the epoch: one second before it is 23:59:59 UTC, which is
  // 18:59:59 in a zone five hours behind.
  EXPECT_EQ(TimeUtil::ToLocalDateTime(-1, true), DateTime::FromParts(1969, 12, 31, 18, 59, 59, 0, DateTimeKind::Local));
}

TEST_F(TimeZoneTest, SameDayOfStampsFollowsTheLocalCalendar) {
  struct Case {
    const char* Tz;
    std::int64_t A, B;
    bool Same;
  };
  // In CST-8 these are 23:30 and 00:30 of the next day, though both fall on the 15th in UTC.
  const std::int64_t late = UnixOf(2024, 1, 15, 15, 30, 0), later = UnixOf(2024, 1, 15, 16, 30, 0);
  // In EST these are 22:00 on the 14th and 01:00 on the 15th.
  const std::int64_t early = UnixOf(2024, 1, 15, 3, 0, 0), morning = UnixOf(2024, 1, 15, 6, 0, 0);
  // In India these are 23:50 and 00:10, a midnight that an offset cut to whole hours would miss.
  const std::int64_t india1 = UnixOf(2024, 1, 15, 18, 20, 0), india2 = UnixOf(2024, 1, 15, 18, 40, 0);
  const std::vector<Case> cases = {
      {"UTC0", late, later, true},         {"CST-8", late, later, false},        {"EST5EDT,M3.2.0,M11.1.0", late, later, true},
      {"UTC0", early, morning, true},      {"CST-8", early, morning, true},      {"EST5EDT,M3.2.0,M11.1.0", early, morning, false},
      {"UTC0", india1, india2, true},      {"IST-5:30", india1, india2, false},  {"<+1245>-12:45", india1, india2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tz);
    UseZone(c.Tz);
    EXPECT_EQ(TimeUtil::SameDay(c.A, c.B), c.Same);
  }
  // Past 2038 the stamps no longer fit in 32 bits.
  UseZone("CST-8");
  EXPECT_FALSE(TimeUtil::SameDay(UnixOf(2040, 1, 15, 15, 30, 0), UnixOf(2040, 1, 15, 16, 30, 0)));
  // Almost a full day apart, yet both on the 16th in CST-8: 00:30 and 23:30.
  EXPECT_TRUE(TimeUtil::SameDay(UnixOf(2040, 1, 15, 16, 30, 0), UnixOf(2040, 1, 16, 15, 30, 0)));
}

TEST_F(TimeZoneTest, DayLeftTimeIsCountedToTheLocalMidnight) {
  struct Case {
    const char* Tz;
    std::int64_t Instant;
    std::int32_t Expected;
  };
  // Each instant is UTC and the expected count runs to midnight in the row's zone. 16:00 UTC is
  // midnight in CST-8, which leaves a full day, but 11:00 in EST, which leaves 13 hours. 11:15 UTC
  // is midnight at +12:45.
  const std::vector<Case> cases = {
      {"UTC0", UnixOf(2024, 1, 15, 23, 59, 59), 1},
      {"UTC0", UnixOf(2024, 1, 15, 16, 0, 0), 8 * 3600},
      {"CST-8", UnixOf(2024, 1, 15, 16, 0, 0), 24 * 3600},
      {"CST-8", UnixOf(2024, 1, 15, 15, 59, 59), 1},
      {"EST5EDT,M3.2.0,M11.1.0", UnixOf(2024, 1, 16, 4, 59, 0), 60},  // 23:59 EST
      {"EST5EDT,M3.2.0,M11.1.0", UnixOf(2024, 7, 16, 3, 59, 0), 60},  // 23:59 EDT
      {"EST5EDT,M3.2.0,M11.1.0", UnixOf(2024, 1, 15, 16, 0, 0), 13 * 3600},
      {"IST-5:30", UnixOf(2024, 1, 15, 18, 29, 30), 30},
      {"<+1245>-12:45", UnixOf(2024, 1, 15, 11, 15, 0), 24 * 3600},
      {"<-03>3", UnixOf(2024, 1, 16, 2, 0, 0), 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Tz);
    UseZone(c.Tz);
    PinClockAndReference(c.Instant);
    EXPECT_EQ(TimeUtil::GetDayLeftTime(), c.Expected);
  }
}

TEST_F(TimeZoneTest, ZoneChangeIsSeenByTheNextConversionWithoutAskingForIt) {
  const std::int64_t instant = UnixOf(2024, 1, 15, 20, 0, 0);
  UseZone("UTC0");
  EXPECT_EQ(TimeUtil::ToLocalDateTime(instant, true).Hour(), 20);
  setenv("TZ", "CST-8", 1);  // no tzset() here: the device zone changed under the running game
  // 20:00 UTC is 04:00 the next morning at UTC+8; a conversion still using the earlier zone would
  // give 20.
  EXPECT_EQ(TimeUtil::ToLocalDateTime(instant, true).Hour(), 4);
}

TEST_F(TimeZoneTest, ReferenceFromTheRealClockTracksUnixTime) {
  for (const Zone& zone : Zones) {
    SCOPED_TRACE(zone.Tz);
    UseZone(zone.Tz);
    TimeUtil::SetServerTime(TimeUtil::ToTimeSpawn(TimeUtil::UtcNow(), true));
    std::int64_t unixNow = static_cast<std::int64_t>(std::time(nullptr));
    // One second of slack is needed because the reference is rounded to the nearest second while
    // std::time drops the fraction, and because a second may pass between the two readings.
    EXPECT_LE(std::llabs(TimeUtil::GetTimeStamp() - unixNow), 1);
  }
}

}  // namespace
