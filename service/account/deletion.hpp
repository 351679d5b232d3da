// Account deletion with a grace period: scheduling marks the account, cancelling clears
// the mark, and once the period has passed the account and everything it owns is erased.
#pragma once

#include <cstdint>
#include <optional>

#include "service/clock.hpp"
#include "service/storage/user_repository.hpp"

namespace lumra::service::account {

inline constexpr std::int64_t kGraceDays = 30;
inline constexpr std::int64_t kGraceSeconds = kGraceDays * 24 * 60 * 60;

struct DeletionStatus {
  std::int64_t scheduled_at = 0;
  std::int64_t days_remaining = 0;
  bool can_cancel = false;
};

class AccountDeletion {
 public:
  AccountDeletion(storage::UserRepository& users, const Clock& clock) : users_(users), clock_(clock) {}

  // Schedules (or, when already scheduled, keeps) the deletion; returns its status.
  DeletionStatus schedule(const storage::UserRecord& user);
  std::optional<DeletionStatus> status(const storage::UserRecord& user) const;
  bool cancel(const storage::UserRecord& user);

  // True when the account's grace period is over; the account is erased on the spot,
  // so nobody can sign in to an account that should no longer exist.
  bool erase_if_due(const storage::UserRecord& user);
  // Erases every account whose grace period is over; returns how many.
  int purge_due();

 private:
  storage::UserRepository& users_;
  const Clock& clock_;
};

}  // namespace lumra::service::account
