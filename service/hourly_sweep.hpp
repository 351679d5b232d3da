// The hourly clean-up of what has run out: accounts past their deletion wait, expired sessions,
// idle sign-in and registration counts, abandoned study sessions. It runs on a thread of its own
// so its batched deletes never hold up a network thread. Every instance wakes hourly; the one
// that gets the lease sweeps for all.
#pragma once

#include <functional>
#include <string>

#include "service/api/services.hpp"
#include "service/background_loop.hpp"
#include "service/clock.hpp"
#include "service/storage/database.hpp"

namespace lumra::service {

class HourlySweep {
 public:
  HourlySweep(storage::Database& database, api::Services& services, const Clock& clock,
              std::string instance_id, std::function<void(const std::string&)> report)
      : database_(database),
        services_(services),
        clock_(clock),
        instance_id_(std::move(instance_id)),
        report_(std::move(report)) {}

  void start() { loop_.start(); }  // sweeps at once, then every hour
  void stop() { loop_.stop(); }    // a sweep under way finishes first

 private:
  std::chrono::milliseconds sweep();

  storage::Database& database_;
  api::Services& services_;
  const Clock& clock_;
  std::string instance_id_;
  std::function<void(const std::string&)> report_;
  BackgroundLoop loop_{[this] { return sweep(); }};  // last: its thread uses the members above
};

}  // namespace lumra::service
