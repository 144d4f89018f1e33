/*
 * Turns a date and time into a single count of seconds and back, so that adding time is integer
 * arithmetic and carries into minutes, days, months and leap years by itself. Both directions go
 * through a day number, with the time of day as the remainder. Text is parsed into the same
 * struct, and its fields are checked against the calendar before they are returned. The current
 * time is the device's clock or, with a configured start, that start plus the engine's running
 * time, added through the same conversion.
 */
#include "engine/platform/local_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/platform/run_config.h"

namespace eng {

namespace {

// Days from 1970-01-01 to year/month/day and back, on the proleptic Gregorian calendar
// (the well-known era arithmetic: 400-year eras of 146 097 days, years starting in March).
int64_t days_from_civil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last: 1970-01-01 becomes year 1969, day 306.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking out the leap days first keeps the era's last day in its last year: 146096 gives 145999
  // / 365 = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int days_in_month(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Reads `n` decimal digits at `s[at]`.
bool digits(std::string_view s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

LocalDateTime device_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  return {tm.tm_year + 1900,
          tm.tm_mon + 1,
          tm.tm_mday,
          tm.tm_hour,
          tm.tm_min,
          tm.tm_sec > 59 ? 59 : tm.tm_sec};  // a leap second reads as the one before it
}

}  // namespace

int64_t to_seconds(const LocalDateTime& t) {
  return days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime from_seconds(int64_t s) {
  // Rounds down before 1970 too, so the rest stays within 0 … 86399: -1 is day -1 with 86399 left,
  // 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  LocalDateTime t;
  civil_from_days(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string format_date_time(const LocalDateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<LocalDateTime> parse_date_time(std::string_view s) {
  // YYYY-MM-DD HH:MM:SS, 19 characters exactly.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  LocalDateTime t;
  if (!digits(s, 0, 4, t.year) || !digits(s, 5, 2, t.month) || !digits(s, 8, 2, t.day) ||
      !digits(s, 11, 2, t.hour) || !digits(s, 14, 2, t.minute) || !digits(s, 17, 2, t.second))
    return std::nullopt;
  // The month is checked before days_in_month() uses it as an array index; digits() accepts no
  // sign, so hours, minutes and seconds need only upper limits.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > days_in_month(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

LocalDateTime local_now() {
  const RunConfig& c = run_config();
  if (!c.now) return device_now();
  const double ran = std::floor(std::max(0.0, engine().time.unscaled_time));
  return from_seconds(to_seconds(*c.now) + static_cast<int64_t>(ran));
}

}  // namespace eng
