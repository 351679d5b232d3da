/*
 * Turns cookie date text into Instant values and back again. parse_cookie_date splits the text at
 * delimiter bytes and lets each token fill the first still-empty slot it fits, in the order time,
 * day of month, month, year. It then widens two-digit years and range-checks the result, and the
 * small matchers below each read one token. The formatters share to_civil to split an Instant into
 * calendar fields, and parse_utc_instant reads back the fixed-width form that format_utc_instant
 * writes, all through std::chrono's civil-calendar types.
 */
#include "gateway/cookie_date.hpp"

#include <array>
#include <cstdio>
#include <vector>

namespace lumra::network {
namespace {

// Everything here separates tokens. Digits, letters, ':', bytes below 0x20 except tab, and 0x7F
// and above stay inside a token, so "07:28:00" and "2015" arrive whole.
bool is_delimiter(unsigned char c) {
  return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 to `max` digits at `pos`; fails when none or more follow.
std::optional<int> read_digits(std::string_view token, std::size_t& pos, std::size_t min,
                               std::size_t max) {
  // Reads at least `min` digits. The (max+1)th digit fails the read instead of ending it, so "123"
  // with max 2 is refused rather than read as 12. `pos` is left after the digits read, and with at
  // most four digits the int cannot overflow.
  std::size_t start = pos;
  int value = 0;
  while (pos < token.size() && is_digit(token[pos])) {
    if (pos - start == max) return std::nullopt;
    value = value * 10 + (token[pos] - '0');
    ++pos;
  }
  if (pos - start < min) return std::nullopt;
  return value;
}

// A number of `min`..`max` digits, optionally followed by a non-digit and anything.
std::optional<int> leading_number(std::string_view token, std::size_t min, std::size_t max) {
  // Example: "21st" with 1..2 gives 21, while "2015" with 1..2 fails, which keeps a four-digit
  // year from being taken as the day.
  std::size_t pos = 0;
  auto value = read_digits(token, pos, min, max);
  if (!value || (pos < token.size() && is_digit(token[pos]))) return std::nullopt;
  return value;
}

struct Time {
  int hour, minute, second;
};

// Reads h:m:s with one or two digits per field, so "7:28:00" gives 7, 28, 0. Text after the
// seconds is allowed unless it is a digit, and the field ranges are checked later by
// parse_cookie_date.
std::optional<Time> match_time(std::string_view token) {
  std::size_t pos = 0;
  Time t{};
  int* fields[] = {&t.hour, &t.minute, &t.second};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= token.size() || token[pos] != ':') return std::nullopt;
      ++pos;
    }
    auto value = read_digits(token, pos, 1, 2);
    if (!value) return std::nullopt;
    *fields[i] = *value;
  }
  if (pos < token.size() && is_digit(token[pos])) return std::nullopt;
  return t;
}

std::optional<int> match_month(std::string_view token) {
  static constexpr std::array<std::string_view, 12> names = {
      "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  // Only the first three characters are compared, folded to lower case, so "October" and "OCT"
  // both give 10 whatever follows them.
  if (token.size() < 3) return std::nullopt;
  char lower[3];
  for (int i = 0; i < 3; ++i) {
    const char c = token[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (std::string_view(lower, 3) == names[i]) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool valid_calendar_day(int year, int month, int day) {
  using namespace std::chrono;
  // ok() rejects a month outside 1..12 and a day past the month's end, leap years included:
  // 2031-02-30 fails and 2032-02-29 passes.
  return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

Instant make_instant(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  // Callers check the date with valid_calendar_day first. The time of day is then added to the day
  // count as durations.
  const sys_days days =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  return Instant{days.time_since_epoch()} + hours(hour) + minutes(minute) + seconds(second);
}

struct Civil {
  int year, month, day, hour, minute, second;
  unsigned weekday;  // 0 = Sunday
};

Civil to_civil(Instant instant) {
  using namespace std::chrono;
  // floor rather than truncation, so an instant before 1970 lands on its own day with a
  // non-negative time of day for hh_mm_ss.
  const sys_days days = floor<std::chrono::days>(instant);
  const year_month_day ymd{days};
  const hh_mm_ss<seconds> time{instant - days};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(unsigned(ymd.month())),
          static_cast<int>(unsigned(ymd.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          weekday{days}.c_encoding()};
}

}  // namespace

std::optional<Instant> parse_cookie_date(std::string_view text) {
  std::optional<Time> time;
  std::optional<int> day, month, year;
  std::size_t pos = 0;
  // Each token is tried against the slots still empty, in the fixed order time, day, month, year,
  // and fills the first it fits. "Wed, 21 Oct 2015 07:28:00 GMT" gives day 21, month 10, year 2015
  // and time 07:28:00, while "Wed" and "GMT" fit nothing.
  while (pos < text.size()) {
    while (pos < text.size() && is_delimiter(static_cast<unsigned char>(text[pos]))) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !is_delimiter(static_cast<unsigned char>(text[pos]))) ++pos;
    // Only reached at the end of the text, after trailing delimiters have been skipped.
    if (pos == start) break;
    const std::string_view token = text.substr(start, pos - start);
    if (!time && (time = match_time(token))) continue;
    if (!day && (day = leading_number(token, 1, 2))) continue;
    if (!month && (month = match_month(token))) continue;
    if (!year) year = leading_number(token, 2, 4);
  }
  if (!time || !day || !month || !year) return std::nullopt;
  int y = *year;
  // Two-digit years 70..99 mean 1970..1999 and 0..69 mean 2000..2069, so "37" gives 2037. Years
  // before 1601 are refused below.
  if (y >= 70 && y <= 99) y += 1900;
  if (y >= 0 && y <= 69) y += 2000;
  // Hour, minute and second are capped here because match_time accepts up to 99 in each field.
  if (*day < 1 || *day > 31 || y < 1601 || time->hour > 23 || time->minute > 59 ||
      time->second > 59 || !valid_calendar_day(y, *month, *day)) {
    return std::nullopt;
  }
  return make_instant(y, *month, *day, time->hour, time->minute, time->second);
}

std::string format_http_date(Instant instant) {
  static constexpr const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Civil c = to_civil(instant);
  // "Wed, 21 Oct 2015 07:28:00 GMT" is 29 characters, so 40 leaves room. c_encoding's 0 for Sunday
  // indexes weekdays directly.
  char out[40];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", weekdays[c.weekday], c.day,
                months[c.month - 1], c.year, c.hour, c.minute, c.second);
  return out;
}

std::string format_utc_instant(Instant instant) {
  const Civil c = to_civil(instant);
  // The output is 20 characters plus the terminator for a four-digit year.
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return out;
}

std::optional<Instant> parse_utc_instant(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS[.fraction]Z
  if (text.size() < 20 || text.back() != 'Z') return std::nullopt;
  // With at least 20 characters and a final 'Z', every fixed offset read below (0..18) lies inside
  // the text.
  auto number = [&](std::size_t at, std::size_t width) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (!is_digit(text[i])) return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  // Whatever lies between the seconds and the 'Z' must be '.' followed by at least one digit. The
  // fraction is dropped, so "07:05:01.5Z" gives 07:05:01.
  const std::string_view rest = text.substr(19, text.size() - 20);
  if (!rest.empty()) {
    if (rest.size() < 2 || rest[0] != '.') return std::nullopt;
    for (char c : rest.substr(1)) {
      if (!is_digit(c)) return std::nullopt;
    }
  }
  // The month is range-checked before valid_calendar_day, and the second is capped at 59, so a
  // ":60" second is refused.
  if (*month < 1 || *month > 12 || !valid_calendar_day(*year, *month, *day) || *hour > 23 ||
      *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return make_instant(*year, *month, *day, *hour, *minute, *second);
}

}  // namespace lumra::network
