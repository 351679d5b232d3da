// Counts events per key (an address) in a sliding window and says when a key has had too
// many. Kept in memory: a restart forgives, which is acceptable for slowing down abuse.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/clock.hpp"

namespace lumra::service::auth {

class RateLimiter {
 public:
  RateLimiter(std::size_t max_failures, std::chrono::seconds window, const Clock& clock)
      : max_failures_(max_failures), window_(window), clock_(clock) {}

  bool blocked(const std::string& key);
  // Counts one event unless the key is already at its limit; check and count are one step, so
  // parallel requests cannot all slip in under the limit.
  bool admit(const std::string& key);
  void record_failure(const std::string& key);
  void clear(const std::string& key);

 private:
  void prune(std::deque<TimePoint>& failures, TimePoint now) const;
  void record(const std::string& key);  // with the mutex held

  std::size_t max_failures_;
  std::chrono::seconds window_;
  const Clock& clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<TimePoint>> failures_;
};

}  // namespace lumra::service::auth
