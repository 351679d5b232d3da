// Timestamps as the API shows them: ISO 8601 in UTC.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace lumra::service {

inline std::string iso8601_utc(std::int64_t unix_seconds) {
  std::time_t time = static_cast<std::time_t>(unix_seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace lumra::service
