/*
 * Counts events per scope and key in the database: rate_events holds one row per admitted event,
 * stamped in milliseconds, and rate_keys holds the last time each key was asked about. admit runs
 * as one transaction, and prune sweeps a whole scope.
 */
#include "service/auth/rate_limiter.hpp"

namespace lumra::service::auth {

namespace {
std::int64_t milliseconds(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}
}  // namespace

bool RateLimiter::admit(const std::string& key) {
  const std::int64_t now = milliseconds(clock_.now());
  const std::int64_t window_start = now - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count();
  bool admitted = false;
  db_.transaction([&] {
    db_.execute(
        "INSERT INTO rate_keys (scope, key, touched_ms) VALUES (?, ?, ?) "
        "ON CONFLICT (scope, key) DO UPDATE SET touched_ms = excluded.touched_ms",
        {scope_, key, now});
    // Events exactly one window old drop out. With limit 3, a 15-minute window and events at
    // minutes 0, 1 and 2, a request at minute 15 is admitted.
    db_.execute("DELETE FROM rate_events WHERE scope = ? AND key = ? AND at_ms <= ?", {scope_, key, window_start});
    auto count = db_.query_one("SELECT COUNT(*) FROM rate_events WHERE scope = ? AND key = ?", {scope_, key});
    admitted = count->integer(0) < static_cast<std::int64_t>(limit_);
    // A refusal records no event, so being refused never pushes back the time when the key may be
    // admitted again.
    if (admitted) db_.execute("INSERT INTO rate_events (scope, key, at_ms) VALUES (?, ?, ?)", {scope_, key, now});
  });
  return admitted;
}

void RateLimiter::prune() {
  const std::int64_t window_start =
      milliseconds(clock_.now()) - std::chrono::duration_cast<std::chrono::milliseconds>(window_).count();
  db_.execute("DELETE FROM rate_events WHERE scope = ? AND at_ms <= ?", {scope_, window_start});
  db_.execute("DELETE FROM rate_keys WHERE scope = ? AND touched_ms <= ?", {scope_, window_start});
}

}  // namespace lumra::service::auth
