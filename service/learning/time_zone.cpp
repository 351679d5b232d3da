/*
 * Turns a zoneinfo file into an ascending list of (instant, UTC offset) transitions plus the
 * offset in force before the first one, and answers local dates and the next local midnight from
 * that list. load parses the TZif bytes once. offset_at is a binary search over the list, and
 * local_day and next_midnight are built on it. fixed makes a zone with no transitions, so its
 * offset never changes.
 */
#include "service/learning/time_zone.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumra::service::learning {

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds toward negative infinity, unlike C++ division: floor_div(-1, 86400) is -1 where -1 /
// 86400 is 0, so instants before the epoch land on the earlier day.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t big_endian(const std::string& data, std::size_t at, std::size_t width) {
  if (at + width > data.size()) throw std::runtime_error("zoneinfo file is truncated");
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
  // 4-byte fields are signed 32-bit values, so the result is sign-extended.
  if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int64_t>(value);
}

}  // namespace

TimeZone TimeZone::fixed(std::int32_t offset_seconds) {
  TimeZone zone;
  zone.initial_offset_ = offset_seconds;
  return zone;
}

// TZif (RFC 8536): a version-1 block with 32-bit times, then for version 2+ the same block
// again with 64-bit times, which is the one we read when it is there. Zones whose rules
// continue past the last listed transition (the footer) keep that transition's offset;
// the Indonesian zones have had one fixed offset for decades.
TimeZone TimeZone::load(const std::string& name) {
  std::ifstream file("/usr/share/zoneinfo/" + name, std::ios::binary);
  if (!file) throw std::runtime_error("zoneinfo not found: " + name);
  std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (data.size() < 44 || data.compare(0, 4, "TZif") != 0) throw std::runtime_error("not a zoneinfo file: " + name);

  auto header = [&](std::size_t at) {
    struct Counts {
      std::int64_t isut, isstd, leap, time, type, chars;
    };
    // The counts start at byte 20 of each header, in this order: ut indicators, std indicators,
    // leap seconds, transitions, types, abbreviation chars.
    return Counts{big_endian(data, at + 20, 4), big_endian(data, at + 24, 4), big_endian(data, at + 28, 4),
                  big_endian(data, at + 32, 4), big_endian(data, at + 36, 4), big_endian(data, at + 40, 4)};
  };
  std::size_t at = 0;
  std::size_t time_width = 4;
  auto counts = header(0);
  if (data[4] >= '2') {
    // Skips the whole version-1 data block: 4-byte times, one index byte per time, 6-byte type
    // records, abbreviation chars, 8-byte leap records, then one byte per std and per ut
    // indicator.
    at = 44 + counts.time * 4 + counts.time + counts.type * 6 + counts.chars + counts.leap * 8 + counts.isstd +
         counts.isut;
    counts = header(at);
    time_width = 8;
  }
  std::size_t times = at + 44;
  std::size_t indices = times + counts.time * time_width;
  std::size_t types = indices + counts.time;
  if (counts.type < 1) throw std::runtime_error("zoneinfo without local time types: " + name);

  TimeZone zone;
  auto type_offset = [&](std::int64_t index) {
    if (index < 0 || index >= counts.type) throw std::runtime_error("zoneinfo type out of range");
    // The first 4 bytes of each 6-byte type record are its UTC offset in seconds.
    return static_cast<std::int32_t>(big_endian(data, types + index * 6, 4));
  };
  // Type 0 gives the offset for instants before the first transition.
  zone.initial_offset_ = type_offset(0);
  for (std::int64_t i = 0; i < counts.time; ++i) {
    std::int64_t when = big_endian(data, times + i * time_width, time_width);
    // data.at throws std::out_of_range when the index byte lies past the end of the file.
    std::int64_t type = static_cast<unsigned char>(data.at(indices + i));
    zone.transitions_.push_back({when, type_offset(type)});
  }
  return zone;
}

std::int32_t TimeZone::offset_at(std::int64_t unix_seconds) const {
  auto after = std::upper_bound(transitions_.begin(), transitions_.end(), unix_seconds,
                                [](std::int64_t t, const Transition& tr) { return t < tr.at; });
  if (after == transitions_.begin()) return initial_offset_;
  return std::prev(after)->offset;
}

std::int64_t TimeZone::local_day(std::int64_t unix_seconds) const {
  return floor_div(unix_seconds + offset_at(unix_seconds), kDay);
}

std::int64_t TimeZone::next_midnight(std::int64_t unix_seconds) const {
  // Example in a fixed +7 zone at instant 0: local day 0, local midnight 86400, result 86400 -
  // 25200 = 61200.
  std::int64_t local_midnight = (local_day(unix_seconds) + 1) * kDay;
  // The offset in force just before midnight decides which instant that midnight is.
  return local_midnight - offset_at(local_midnight - offset_at(unix_seconds) - 1);
}

std::string iso_date(std::int64_t day) {
  std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace lumra::service::learning
