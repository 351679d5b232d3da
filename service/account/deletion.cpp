/*
 * Schedules an account's deletion a fixed grace period ahead, and reports or acts on that schedule
 * against a user repository and a clock. status derives the days left and whether cancelling is
 * allowed from the stored due time and the current time. cancel and erase_if_due both ask status
 * first, so the same boundary decides which of them may act. A deletion is cancellable only while
 * some time remains, and it is erasable from the due second on.
 */
#include "service/account/deletion.hpp"

namespace lumra::service::account {

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;
}

DeletionStatus AccountDeletion::schedule(const storage::UserRecord& user) {
  if (user.account_status == "pending_deletion" && user.deletion_scheduled_at) return *status(user);
  storage::UserRecord scheduled = user;
  scheduled.account_status = "pending_deletion";
  scheduled.deletion_scheduled_at = clock_.unix_now() + kGraceSeconds;
  users_.schedule_deletion(user.id, *scheduled.deletion_scheduled_at);
  return *status(scheduled);
}

std::optional<DeletionStatus> AccountDeletion::status(const storage::UserRecord& user) const {
  if (user.account_status != "pending_deletion" || !user.deletion_scheduled_at) return std::nullopt;
  std::int64_t left = *user.deletion_scheduled_at - clock_.unix_now();
  DeletionStatus status;
  status.scheduled_at = *user.deletion_scheduled_at;
  // A part of a day still counts as a day the user has.
  status.days_remaining = left > 0 ? (left + kDay - 1) / kDay : 0;
  // At exactly the due second left is 0, so cancelling already fails and erasing is allowed. For
  // example, left = 86401 gives 2 days remaining and left = 0 gives 0.
  status.can_cancel = left > 0;
  return status;
}

bool AccountDeletion::cancel(const storage::UserRecord& user) {
  auto current = status(user);
  if (!current || !current->can_cancel) return false;
  return users_.cancel_deletion(user.id);
}

bool AccountDeletion::erase_if_due(const storage::UserRecord& user) {
  auto current = status(user);
  if (!current || current->can_cancel) return false;
  users_.remove(user.id);
  return true;
}

int AccountDeletion::purge_due() {
  int count = 0;
  for (std::int64_t id : users_.due_for_deletion(clock_.unix_now())) {
    users_.remove(id);
    ++count;
  }
  return count;
}

}  // namespace lumra::service::account
