/*
 * Keeps sign-in counts in sign_in_counts under three scopes: the e-mail and address pair, the
 * address, and the e-mail. begin reads every scope that applies and either refuses with the
 * longest wait any of them asks for, or takes one in-flight place in each. The returned Attempt
 * later reports success, failure or a drop to finish, which gives the places back and updates the
 * failures. A success also marks the address as known for the e-mail.
 */
#include "service/auth/sign_in_throttle.hpp"

#include <algorithm>
#include <utility>

namespace lumra::service::auth {

namespace {
// At most this many addresses stay known per e-mail; finish deletes the older ones.
constexpr std::int64_t kKnownAddressesPerEmail = 8;
// An attempt already in flight decides the next step within a hash's time.
constexpr std::chrono::seconds kInFlightWait{1};
// A check still "in flight" after this long belongs to an instance that went away.
constexpr std::int64_t kInFlightLapseMs = 30'000;

std::int64_t milliseconds(TimePoint time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

std::string pair_key(const std::string& email, const std::string& address) { return email + '\n' + address; }
}  // namespace

SignInThrottle::Attempt::Attempt(SignInThrottle& owner, std::string email, std::string address,
                                 bool known_address)
    : owner_(&owner),
      email_(std::move(email)),
      address_(std::move(address)),
      known_address_(known_address) {}

// The source loses its owner, so only the moved-to Attempt reports, and a moved-from one is
// destroyed silently.
SignInThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      email_(std::move(other.email_)),
      address_(std::move(other.address_)),
      known_address_(other.known_address_) {}

SignInThrottle::Attempt::~Attempt() {
  if (!owner_) return;
  try {
    owner_->finish(*this, Outcome::dropped);
  } catch (...) {  // unreachable storage: the place lapses on its own
  }
}

// The owner is cleared before finish runs, so a second report and the destructor do nothing, even
// if finish throws.
void SignInThrottle::Attempt::succeeded() {
  if (owner_) std::exchange(owner_, nullptr)->finish(*this, Outcome::success);
}

void SignInThrottle::Attempt::failed() {
  if (owner_) std::exchange(owner_, nullptr)->finish(*this, Outcome::failure);
}

std::chrono::seconds SignInThrottle::wait_for(const Count& count, int free, std::int64_t now_ms) const {
  const std::int64_t memory_ms = std::chrono::duration_cast<std::chrono::milliseconds>(policy_.memory).count();
  // Failures are ignored once the last one is a full memory old; in-flight places count
  // regardless.
  const std::int64_t failures = now_ms - count.last_failure_ms >= memory_ms ? 0 : count.failures;
  if (failures + count.in_flight < free) return std::chrono::seconds(0);
  if (count.in_flight > 0) return kInFlightWait;
  // Past the free attempts, one at a time, each after a wait twice as long as the last.
  const int doublings = static_cast<int>(std::min<std::int64_t>(failures - free, 20));
  const auto wait = std::min<std::chrono::seconds>(policy_.longest_wait, policy_.first_wait * (1L << doublings));
  // The wait runs from the last failure and is rounded up to whole seconds, so one millisecond
  // left reports as 1 s.
  const auto left = std::chrono::ceil<std::chrono::seconds>(
      std::chrono::milliseconds(count.last_failure_ms + std::chrono::duration_cast<std::chrono::milliseconds>(wait).count() -
                                now_ms));
  return std::max(left, std::chrono::seconds(0));
}

SignInThrottle::Count SignInThrottle::read(const char* scope, const std::string& key, std::int64_t now_ms) {
  auto row = db_.query_one(
      "SELECT failures, last_failure_ms, in_flight, in_flight_until_ms FROM sign_in_counts WHERE scope = ? AND key = ?",
      {std::string(scope), key});
  if (!row) return {};
  // The fields come back as failures, in-flight and last failure. In-flight places whose shared
  // deadline has passed read as zero.
  return {row->integer(0), row->integer(3) > now_ms ? row->integer(2) : 0, row->integer(1)};
}

std::variant<SignInThrottle::Attempt, SignInThrottle::Wait> SignInThrottle::begin(const std::string& email,
                                                                                  const std::string& address) {
  const std::int64_t now = milliseconds(clock_.now());
  std::chrono::seconds wait{0};
  bool known_address = false;
  db_.transaction([&] {
    known_address = db_.query_one("SELECT 1 FROM known_sign_in_addresses WHERE email = ? AND address = ?",
                                  {email, address})
                        .has_value();
    struct Scope {
      const char* name;
      std::string key;
      int free;
    };
    std::vector<Scope> scopes{{"pair", pair_key(email, address), policy_.free_per_pair},
                              {"address", address, policy_.free_per_address}};
    // Many addresses trying one e-mail never stop the owner at an address known to be theirs.
    if (!known_address) scopes.push_back({"email", email, policy_.free_per_email});
    wait = std::chrono::seconds(0);
    for (const Scope& scope : scopes) wait = std::max(wait, wait_for(read(scope.name, scope.key, now), scope.free, now));
    // A refusal writes nothing: it neither holds a place nor counts as a failure.
    if (wait > std::chrono::seconds(0)) return;
    for (const Scope& scope : scopes) {
      // Every begin pushes the row's single deadline 30 s out. If the old deadline had already
      // passed, the stale places are dropped and the count restarts at 1.
      db_.execute(
          "INSERT INTO sign_in_counts (scope, key, in_flight, in_flight_until_ms) VALUES (?, ?, 1, ?) "
          "ON CONFLICT (scope, key) DO UPDATE SET in_flight_until_ms = excluded.in_flight_until_ms, in_flight = "
          "CASE WHEN sign_in_counts.in_flight_until_ms > ? THEN sign_in_counts.in_flight + 1 ELSE 1 END",
          {std::string(scope.name), scope.key, now + kInFlightLapseMs, now});
    }
  });
  if (wait > std::chrono::seconds(0)) return Wait{wait};
  return Attempt(*this, email, address, known_address);
}

void SignInThrottle::finish(const Attempt& attempt, Outcome outcome) {
  const std::int64_t now = milliseconds(clock_.now());
  const std::int64_t memory_ms = std::chrono::duration_cast<std::chrono::milliseconds>(policy_.memory).count();
  db_.transaction([&] {
    // Each settle frees one place, never going below zero; only a failure changes the count and
    // last_failure_ms.
    auto settle = [&](const char* scope, const std::string& key) {
      const bool failed = outcome == Outcome::failure;
      // A failure after a quiet spell longer than the memory starts counting afresh.
      db_.execute(
          "UPDATE sign_in_counts SET in_flight = CASE WHEN in_flight > 0 THEN in_flight - 1 ELSE 0 END, "
          "failures = CASE WHEN ? = 0 THEN failures WHEN ? - last_failure_ms >= ? THEN 1 ELSE failures + 1 END, "
          "last_failure_ms = CASE WHEN ? = 0 THEN last_failure_ms ELSE ? END WHERE scope = ? AND key = ?",
          {std::int64_t{failed}, now, memory_ms, std::int64_t{failed}, now, std::string(scope), key});
    };
    const std::string pair = pair_key(attempt.email_, attempt.address_);
    settle("pair", pair);
    settle("address", attempt.address_);
    // The e-mail scope is settled only when begin reserved it, since known_address_ was fixed
    // there.
    if (!attempt.known_address_) settle("email", attempt.email_);
    if (outcome != Outcome::success) return;
    // Success clears only the pair's failures; the address and e-mail counts keep theirs.
    db_.execute("UPDATE sign_in_counts SET failures = 0 WHERE scope = 'pair' AND key = ?", {pair});
    db_.execute(
        "INSERT INTO known_sign_in_addresses (email, address, seen_ms) VALUES (?, ?, ?) "
        "ON CONFLICT (email, address) DO UPDATE SET seen_ms = excluded.seen_ms",
        {attempt.email_, attempt.address_, now});
    // Only the most recent few addresses of an e-mail count as the owner's.
    db_.execute(
        "DELETE FROM known_sign_in_addresses WHERE email = ? AND address NOT IN (SELECT address FROM "
        "known_sign_in_addresses WHERE email = ? ORDER BY seen_ms DESC, address LIMIT ?)",
        {attempt.email_, attempt.email_, kKnownAddressesPerEmail});
  });
}

void SignInThrottle::prune() {
  const std::int64_t now = milliseconds(clock_.now());
  const std::int64_t memory_ms = std::chrono::duration_cast<std::chrono::milliseconds>(policy_.memory).count();
  // A row is removed only once its in-flight deadline has passed and its last failure is at least
  // one memory old, which is also the point from which wait_for ignores its failures.
  db_.execute("DELETE FROM sign_in_counts WHERE in_flight_until_ms <= ? AND last_failure_ms <= ?", {now, now - memory_ms});
}

}  // namespace lumra::service::auth
