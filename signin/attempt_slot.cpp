#include "signin/attempt_slot.hpp"

#include <utility>

namespace lumra::oauth {

Status AttemptSlot::store(PendingOAuth attempt) {
  return run_locked([&](std::optional<PendingOAuth>& pending) { pending = std::move(attempt); });
}

Result<PendingOAuth> AttemptSlot::take(std::string_view attempt_id) {
  std::optional<PendingOAuth> taken;
  Status status = run_locked([&](std::optional<PendingOAuth>& pending) {
    if (pending && pending->attempt_id == attempt_id) {
      taken = std::move(pending);
      pending.reset();
    }
  });
  if (!status) return fail(status.error());
  if (!taken) return fail(std::string(kAttemptChanged));
  return std::move(*taken);
}

Status AttemptSlot::discard(std::string_view attempt_id) {
  return run_locked([&](std::optional<PendingOAuth>& pending) {
    if (pending && pending->attempt_id == attempt_id) pending.reset();
  });
}

}  // namespace lumra::oauth
