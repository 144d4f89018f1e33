// The device's local date and time, behind one seam: the real clock, or a start fixed by
// the run configuration (the runner's --now) that advances with the run's frames, so a test
// can close the game, "wait" hours and start it again.
//
// Times are wall-clock dates with no time zone: differences are taken on the calendar, so
// "now minus a saved time" is the time the device's clock moved on between them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A local date and time to whole seconds (proleptic Gregorian calendar).
struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  ///< month 1 … 12, day 1 … 31
  int hour = 0, minute = 0, second = 0;
  constexpr bool operator==(const LocalDateTime&) const = default;
};

/// Seconds from 1970-01-01 00:00:00 on the same calendar (negative before it).
int64_t to_seconds(const LocalDateTime& t);
/// The date and time `s` seconds from 1970-01-01 00:00:00.
LocalDateTime from_seconds(int64_t s);

/// "YYYY-MM-DD HH:MM:SS", the one text form the game writes and reads.
std::string format_date_time(const LocalDateTime& t);
/// Reads exactly that form (years 1 … 9999, a real calendar day, 00:00:00 … 23:59:59);
/// anything else, leading or trailing spaces included, gives nothing.
std::optional<LocalDateTime> parse_date_time(std::string_view text);

/// The local date and time now: the device's clock, or run_config().now plus the real
/// seconds the engine has run (eng::Time::unscaled_time), rounded down to whole seconds.
LocalDateTime local_now();

}  // namespace eng
