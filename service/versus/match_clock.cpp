#include "service/versus/match_clock.hpp"

#include <algorithm>
#include <chrono>

namespace lumra::service::versus {

namespace {
constexpr std::chrono::milliseconds kLongestSleep{1000};
// A stage that cannot be moved on (storage refusing) must not turn the loop into a spin.
constexpr std::chrono::milliseconds kShortestSleep{5};
}  // namespace

void MatchClock::start() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) return;
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
}

void MatchClock::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void MatchClock::run() {
  for (;;) {
    auto sleep = kLongestSleep;
    try {
      if (auto next = matches_.advance_due()) {
        auto until = std::chrono::milliseconds(*next - matches_.now_ms());
        sleep = std::clamp(until, kShortestSleep, kLongestSleep);
      }
    } catch (const std::exception& error) {
      // Storage out of reach (locked, full): try again on the next round.
      report_(std::string("galat jam pertandingan versus: ") + error.what());
    }
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, sleep, [this] { return stopping_; })) return;
  }
}

}  // namespace lumra::service::versus
