#include "service/auth/rate_limiter.hpp"

namespace lumra::service::auth {

void RateLimiter::prune(std::deque<TimePoint>& failures, TimePoint now) const {
  while (!failures.empty() && failures.front() <= now - window_) failures.pop_front();
}

bool RateLimiter::blocked(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(key);
  if (found == failures_.end()) return false;
  prune(found->second, clock_.now());
  if (found->second.empty()) {
    failures_.erase(found);
    return false;
  }
  return found->second.size() >= max_failures_;
}

void RateLimiter::record_failure(const std::string& key) {
  std::lock_guard lock(mutex_);
  record(key);
}

bool RateLimiter::admit(const std::string& key) {
  std::lock_guard lock(mutex_);
  auto found = failures_.find(key);
  if (found != failures_.end()) {
    prune(found->second, clock_.now());
    if (found->second.size() >= max_failures_) return false;
  }
  record(key);
  return true;
}

void RateLimiter::record(const std::string& key) {
  TimePoint now = clock_.now();
  // Forget idle keys now and then, so a flood of distinct keys cannot grow the table forever.
  if (failures_.size() > 100000) {
    for (auto it = failures_.begin(); it != failures_.end();) {
      prune(it->second, now);
      it = it->second.empty() ? failures_.erase(it) : std::next(it);
    }
  }
  auto& entries = failures_[key];
  prune(entries, now);
  entries.push_back(now);
  if (entries.size() > max_failures_) entries.pop_front();
}

void RateLimiter::clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  failures_.erase(key);
}

}  // namespace lumra::service::auth
