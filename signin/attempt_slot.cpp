/*
 * Keeps at most one pending OAuth attempt, plus a map from taken attempt ids to their stop
 * signals. Changes to the pending slot go through run_locked, whose callback receives the slot.
 * take moves the attempt out only when the id matches and records its stop signal; discard clears
 * both and raises the signal, while finished drops the entry without raising it.
 */
#include "signin/attempt_slot.hpp"

#include <utility>

namespace lumra::oauth {

// A new attempt replaces any earlier pending one without raising that attempt's stop signal.
Status AttemptSlot::store(PendingOAuth attempt) {
  return run_locked([&](std::optional<PendingOAuth>& pending) { pending = std::move(attempt); });
}

Result<PendingOAuth> AttemptSlot::take(std::string_view attempt_id,
                                       std::shared_ptr<const StopSignal> stop) {
  std::optional<PendingOAuth> taken;
  Status status = run_locked([&](std::optional<PendingOAuth>& pending) {
    if (pending && pending->attempt_id == attempt_id) {
      taken = std::move(pending);
      pending.reset();
      // Taking the same id again replaces its stop signal.
      listening_.insert_or_assign(std::string(attempt_id), std::move(stop));
    }
  });
  if (!status) return fail(status.error());
  // An empty slot or a different id both give kAttemptChanged; a failure from run_locked is
  // reported first.
  if (!taken) return fail(std::string(kAttemptChanged));
  return std::move(*taken);
}

Status AttemptSlot::discard(std::string_view attempt_id) {
  return run_locked([&](std::optional<PendingOAuth>& pending) {
    if (pending && pending->attempt_id == attempt_id) pending.reset();
    if (auto listening = listening_.find(attempt_id); listening != listening_.end()) {
      // A null stop signal is erased without being raised.
      if (listening->second) listening->second->raise();
      listening_.erase(listening);
    }
  });
}

// Unlike discard, this leaves the pending slot alone and raises nothing.
void AttemptSlot::finished(std::string_view attempt_id) {
  std::lock_guard lock(mutex_);
  if (auto listening = listening_.find(attempt_id); listening != listening_.end()) {
    listening_.erase(listening);
  }
}

}  // namespace lumra::oauth
