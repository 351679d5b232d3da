// A clock the test moves by hand.
#pragma once

#include <atomic>

#include "service/clock.hpp"

namespace lumra::service::testing {

class ManualClock final : public Clock {
 public:
  ManualClock() : now_(std::chrono::system_clock::now().time_since_epoch().count()) {}
  TimePoint now() const override { return TimePoint(TimePoint::duration(now_.load())); }
  void advance(std::chrono::seconds by) { now_ += std::chrono::duration_cast<TimePoint::duration>(by).count(); }
  // Puts this clock where another one stands: a restarted service going on at the same time.
  void set(TimePoint to) { now_ = to.time_since_epoch().count(); }

 private:
  std::atomic<TimePoint::rep> now_;
};

}  // namespace lumra::service::testing
