// "Now" and "today" for learners: the service clock read in the service's time zone.
#pragma once

#include <cstdint>

#include "service/clock.hpp"
#include "service/learning/time_zone.hpp"

namespace lumra::service::learning {

class Calendar {
 public:
  Calendar(const Clock& clock, TimeZone zone) : clock_(clock), zone_(std::move(zone)) {}

  std::int64_t now() const { return clock_.unix_now(); }
  std::int64_t today() const { return zone_.local_day(now()); }
  std::int64_t end_of_today() const { return zone_.next_midnight(now()); }

 private:
  const Clock& clock_;
  TimeZone zone_;
};

}  // namespace lumra::service::learning
