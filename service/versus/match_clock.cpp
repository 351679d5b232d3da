#include "service/versus/match_clock.hpp"

#include <algorithm>
#include <chrono>

namespace lumra::service::versus {

namespace {
constexpr std::chrono::milliseconds kLongestSleep{1000};
// A stage that cannot be moved on (storage refusing) must not turn the loop into a spin.
constexpr std::chrono::milliseconds kShortestSleep{5};
}  // namespace

// Sleeps until the next deadline it knows of, within bounds.
std::chrono::milliseconds MatchClock::move_due_matches() {
  try {
    if (auto next = matches_.advance_due()) {
      auto until = std::chrono::milliseconds(*next - matches_.now_ms());
      return std::clamp(until, kShortestSleep, kLongestSleep);
    }
  } catch (const std::exception& error) {
    // Storage out of reach (locked, full): try again on the next round.
    report_(std::string("galat jam pertandingan versus: ") + error.what());
  }
  return kLongestSleep;
}

}  // namespace lumra::service::versus
