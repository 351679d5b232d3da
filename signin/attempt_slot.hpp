// The process-wide sign-in attempt slot: one mutex around at most one prepared attempt, and a
// mark that puts the slot out of service for good once an operation under its lock went wrong.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"
#include "platform/core/unique_fd.hpp"
#include "signin/stop_signal.hpp"

namespace lumra::oauth {

using Clock = std::chrono::steady_clock;

inline constexpr std::string_view kSlotUnavailable = "Proses masuk Google tidak tersedia.";
inline constexpr std::string_view kAttemptChanged =
    "Proses masuk Google sudah berubah. Coba masuk lagi.";

// One prepared attempt. Dropping it closes its listening socket.
struct PendingOAuth {
  std::string code_verifier;
  std::string state;
  std::string attempt_id;
  std::string client_id;
  Clock::time_point deadline;
  platform::UniqueFd listener;
  std::uint16_t port = 0;
};

class AttemptSlot {
 public:
  // Puts `attempt` in, dropping whatever was there. On a broken slot `attempt` is dropped.
  Status store(PendingOAuth attempt);
  // Moves the attempt out when its id matches byte for byte; otherwise the slot is untouched.
  // Until `finished`, the attempt counts as listening and `stop` is how a cancel ends it.
  Result<PendingOAuth> take(std::string_view attempt_id, std::shared_ptr<const StopSignal> stop);
  // Drops the prepared attempt, or stops the listening one, whose id matches; anything else is
  // left alone and is not an error.
  Status discard(std::string_view attempt_id);
  // The listener of a taken attempt has returned.
  void finished(std::string_view attempt_id);

  // Runs `action(pending)` under the lock. An exception escaping it marks the slot broken; a
  // broken slot runs nothing. Either way the caller gets the "not available" sentence.
  template <class Action>
  Status run_locked(Action&& action) {
    std::lock_guard lock(mutex_);
    if (broken_) return fail(std::string(kSlotUnavailable));
    try {
      action(pending_);
    } catch (...) {
      broken_ = true;
      return fail(std::string(kSlotUnavailable));
    }
    return ok_status();
  }

 private:
  std::mutex mutex_;
  std::optional<PendingOAuth> pending_;
  // Attempts a wait took, by id: an abandoned sign-in must not hold its port and thread for the
  // rest of its five minutes once the page has cancelled it.
  std::map<std::string, std::shared_ptr<const StopSignal>, std::less<>> listening_;
  bool broken_ = false;  // never cleared
};

}  // namespace lumra::oauth
