// Counts events per key (an address) in a sliding window and refuses a key that has had too
// many. The events live in the database, so every instance of the service counts the same.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "service/clock.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::auth {

class RateLimiter {
 public:
  // `scope` names the limit, so several limits can share the table.
  RateLimiter(storage::Database& database, std::string scope, std::size_t limit, std::chrono::seconds window,
              const Clock& clock)
      : db_(database), scope_(std::move(scope)), limit_(limit), window_(window), clock_(clock) {}

  // Counts one event unless the key is already at its limit; check and count are one
  // transaction, so parallel requests (on any instance) cannot all slip in under the limit.
  bool admit(const std::string& key);
  // Removes events that left every window (the hourly sweep).
  void prune();

 private:
  storage::Database& db_;
  std::string scope_;
  std::size_t limit_;
  std::chrono::seconds window_;
  const Clock& clock_;
};

}  // namespace lumra::service::auth
