// Where "now" comes from. The service asks a Clock instead of the system so that
// expiry, grace periods and rate-limit windows can be exercised without waiting.
#pragma once

#include <chrono>
#include <cstdint>

namespace lumra::service {

using TimePoint = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;

  // Seconds since the Unix epoch: the form timestamps take in storage and tokens.
  std::int64_t unix_now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
  }
};

class SystemClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace lumra::service
