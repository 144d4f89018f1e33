// The local date and time behind one seam: its one text form, calendar arithmetic, and a
// clock fixed at the start of a run that advances with the run's frames.
#include "engine/platform/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/engine.h"
#include "engine/platform/run_config.h"
#include "engine/platform/startup.h"

namespace {

using eng::LocalDateTime;

// Checks date text, calendar seconds and the current time together: parsing and formatting must
// undo each other, and so must to_seconds and from_seconds. The later tests lean on these
// conversions to read local_now(), first with a start time given through RunConfig and moved on by
// engine frames, then against the system clock. A reset before and after each test keeps a fixed
// start from leaking into the next one.
class LocalTime : public ::testing::Test {
 public:
  void SetUp() override { eng::reset_engine(); }
  void TearDown() override { eng::reset_engine(); }
};

TEST_F(LocalTime, TheTextFormIsReadBackExactlyAndNothingElseIsRead) {
  struct Case {
    const char* text;
    bool ok;
    LocalDateTime t;
  } cases[] = {
      {"2026-12-24 10:05:09", true, {2026, 12, 24, 10, 5, 9}},
      {"0001-01-01 00:00:00", true, {1, 1, 1, 0, 0, 0}},
      {"9999-12-31 23:59:59", true, {9999, 12, 31, 23, 59, 59}},
      {"2024-02-29 12:00:00", true, {2024, 2, 29, 12, 0, 0}},  // a leap day
      {"2000-02-29 12:00:00", true, {2000, 2, 29, 12, 0, 0}},  // every 400 years
      {"2023-02-29 12:00:00", false, {}},
      {"1900-02-29 12:00:00", false, {}},  // not every 100 years
      {"2026-04-31 12:00:00", false, {}},
      {"2026-13-01 12:00:00", false, {}},
      {"2026-00-10 12:00:00", false, {}},
      {"2026-12-00 12:00:00", false, {}},
      {"0000-12-24 12:00:00", false, {}},
      {"2026-12-24 24:00:00", false, {}},
      {"2026-12-24 10:60:00", false, {}},
      {"2026-12-24 10:00:60", false, {}},
      {"2026-12-24T10:00:00", false, {}},
      {"2026-12-24 10:00", false, {}},
      {" 2026-12-24 10:00:00", false, {}},
      {"2026-12-24 10:00:00 ", false, {}},
      {"24.12.2026 10:00:00", false, {}},
      {"2026-12-24 1a:00:00", false, {}},
      {"+026-12-24 10:00:00", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto t = eng::parse_date_time(c.text);
    // An assertion rather than an expectation, since the lines below read the value, which a
    // rejected text doesn't have.
    ASSERT_EQ(t.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(*t, c.t);
    EXPECT_EQ(eng::format_date_time(*t), c.text);
  }
}

TEST_F(LocalTime, SecondsCountOnTheCalendarAcrossMonthsYearsAndLeapDays) {
  struct Case {
    LocalDateTime t;
    int64_t s;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{1970, 1, 2, 0, 0, 1}, 86401},
      {{1969, 12, 31, 23, 59, 59}, -1},
      {{2000, 3, 1, 0, 0, 0}, 951868800},
      {{2026, 12, 24, 18, 0, 0}, 1798135200},
  };
  // Both directions are checked against the same number, so an error shared by the two conversions
  // can't cancel out.
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::format_date_time(c.t));
    EXPECT_EQ(eng::to_seconds(c.t), c.s);
    EXPECT_EQ(eng::from_seconds(c.s), c.t);
  }
  // Every day of a leap year and the next, there and back.
  for (int64_t d = 0; d < 2 * 366; ++d) {
    const int64_t s = eng::to_seconds({2024, 1, 1, 0, 0, 0}) + d * 86400 + 3661;
    EXPECT_EQ(eng::to_seconds(eng::from_seconds(s)), s);
  }
  // The leap day lies between the two dates, so they are two days apart.
  EXPECT_EQ(eng::to_seconds({2024, 3, 1, 0, 0, 0}) - eng::to_seconds({2024, 2, 28, 0, 0, 0}),
            2 * 86400);
  EXPECT_EQ(eng::to_seconds({2027, 1, 1, 2, 0, 0}) - eng::to_seconds({2026, 12, 31, 18, 0, 0}),
            8 * 3600);
}

TEST_F(LocalTime, AFixedStartAdvancesWithTheRunsFramesInWholeSeconds) {
  eng::RunConfig c;
  c.now = LocalDateTime{2026, 12, 31, 23, 59, 58};
  eng::reset_engine(c);
  EXPECT_EQ(eng::format_date_time(eng::local_now()), "2026-12-31 23:59:58");
  // 44 frames make 0.978 s, and a part of a second doesn't show. The next frame completes it.
  for (int i = 0; i < 44; ++i) eng::engine().frame(1.0 / 45);
  EXPECT_EQ(eng::format_date_time(eng::local_now()), "2026-12-31 23:59:58");
  eng::engine().frame(1.0 / 45);
  EXPECT_EQ(eng::format_date_time(eng::local_now()), "2026-12-31 23:59:59");
  // Long frames count as the engine counts them (at most 1/3 s each); a paused game's
  // clock runs on.
  eng::engine().time.time_scale = 1e-6f;
  // Each frame is cut to 1/3 s, so six make 2 s. With the one second before, 23:59:58 moves on by
  // 3 s, over the turn of the year.
  for (int i = 0; i < 6; ++i) eng::engine().frame(1.0);
  EXPECT_EQ(eng::format_date_time(eng::local_now()), "2027-01-01 00:00:01");
}

TEST_F(LocalTime, WithoutAFixedStartItIsTheDevicesClock) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0.
  const LocalDateTime device{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                             tm.tm_hour,        tm.tm_min,     tm.tm_sec};
  // The two clocks are read one after the other, so a tick may fall between them. Comparing total
  // seconds keeps the tolerance right even across a minute or midnight.
  EXPECT_NEAR(static_cast<double>(eng::to_seconds(eng::local_now())),
              static_cast<double>(eng::to_seconds(device)), 2);
}

}  // namespace
