// The learner's day: dates and midnights in the service's time zone, read from the system's
// zoneinfo file so that a day boundary is the one the learner sees on the wall clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumra::service::learning {

class TimeZone {
 public:
  // Reads /usr/share/zoneinfo/<name>. Throws std::runtime_error when it cannot be read.
  static TimeZone load(const std::string& name);
  static TimeZone fixed(std::int32_t offset_seconds);

  std::int32_t offset_at(std::int64_t unix_seconds) const;
  // Days since 1970-01-01 of the local date at that instant.
  std::int64_t local_day(std::int64_t unix_seconds) const;
  // The instant the local day after `unix_seconds` begins.
  std::int64_t next_midnight(std::int64_t unix_seconds) const;

 private:
  struct Transition {
    std::int64_t at;
    std::int32_t offset;
  };
  std::int32_t initial_offset_ = 0;
  std::vector<Transition> transitions_;  // ascending
};

// "2026-12-14" for a day number.
std::string iso_date(std::int64_t day);

}  // namespace lumra::service::learning
