#include "service/auth/sign_in_throttle.hpp"

#include <algorithm>
#include <utility>

namespace lumra::service::auth {

namespace {
constexpr std::size_t kMaxKeys = 100000;
constexpr std::size_t kKnownAddressesPerEmail = 8;
// An attempt already in flight decides the next step within a hash's time.
constexpr std::chrono::seconds kInFlightWait{1};

std::string pair_key(const std::string& email, const std::string& address) {
  return email + '\n' + address;
}
}  // namespace

SignInThrottle::Attempt::Attempt(SignInThrottle& owner, std::string email, std::string address,
                                 bool known_address)
    : owner_(&owner),
      email_(std::move(email)),
      address_(std::move(address)),
      known_address_(known_address) {}

SignInThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      email_(std::move(other.email_)),
      address_(std::move(other.address_)),
      known_address_(other.known_address_) {}

SignInThrottle::Attempt::~Attempt() {
  if (owner_) owner_->finish(*this, Outcome::dropped);
}

void SignInThrottle::Attempt::succeeded() {
  if (owner_) std::exchange(owner_, nullptr)->finish(*this, Outcome::success);
}

void SignInThrottle::Attempt::failed() {
  if (owner_) std::exchange(owner_, nullptr)->finish(*this, Outcome::failure);
}

std::chrono::seconds SignInThrottle::wait_for(Count& count, int free, TimePoint now) const {
  if (count.failures > 0 && now - count.last_failure >= policy_.memory) count.failures = 0;
  if (count.failures + count.in_flight < free) return std::chrono::seconds(0);
  if (count.in_flight > 0) return kInFlightWait;
  // Past the free attempts, one at a time, each after a wait twice as long as the last.
  int doublings = std::min(count.failures - free, 20);
  auto wait =
      std::min<std::chrono::seconds>(policy_.longest_wait, policy_.first_wait * (1L << doublings));
  auto left = std::chrono::ceil<std::chrono::seconds>(count.last_failure + wait - now);
  return std::max(left, std::chrono::seconds(0));
}

bool SignInThrottle::known(const std::string& email, const std::string& address) const {
  auto found = known_addresses_.find(email);
  return found != known_addresses_.end() &&
         std::find(found->second.begin(), found->second.end(), address) != found->second.end();
}

std::variant<SignInThrottle::Attempt, SignInThrottle::Wait> SignInThrottle::begin(
    const std::string& email, const std::string& address) {
  std::lock_guard lock(mutex_);
  TimePoint now = clock_.now();
  forget_idle(now);
  bool known_address = known(email, address);
  Count& pair = pairs_[pair_key(email, address)];
  Count& by_address = addresses_[address];
  auto wait = std::max(wait_for(pair, policy_.free_per_pair, now),
                       wait_for(by_address, policy_.free_per_address, now));
  Count* by_email = known_address ? nullptr : &emails_[email];
  if (by_email) wait = std::max(wait, wait_for(*by_email, policy_.free_per_email, now));
  if (wait > std::chrono::seconds(0)) return Wait{wait};
  ++pair.in_flight;
  ++by_address.in_flight;
  if (by_email) ++by_email->in_flight;
  return Attempt(*this, email, address, known_address);
}

void SignInThrottle::finish(const Attempt& attempt, Outcome outcome) {
  std::lock_guard lock(mutex_);
  TimePoint now = clock_.now();
  auto settle = [&](Count& count) {
    count.in_flight = std::max(0, count.in_flight - 1);
    if (outcome == Outcome::failure) {
      ++count.failures;
      count.last_failure = now;
    }
  };
  Count& pair = pairs_[pair_key(attempt.email_, attempt.address_)];
  settle(pair);
  settle(addresses_[attempt.address_]);
  if (!attempt.known_address_) settle(emails_[attempt.email_]);
  if (outcome != Outcome::success) return;
  pair.failures = 0;
  auto& known = known_addresses_[attempt.email_];
  if (std::find(known.begin(), known.end(), attempt.address_) == known.end()) {
    if (known.size() == kKnownAddressesPerEmail) known.erase(known.begin());
    known.push_back(attempt.address_);
  }
}

// A flood of distinct e-mails or addresses must not grow the tables forever.
void SignInThrottle::forget_idle(TimePoint now) {
  for (auto* table : {&pairs_, &addresses_, &emails_}) {
    if (table->size() <= kMaxKeys) continue;
    std::erase_if(*table, [&](const auto& entry) {
      const Count& count = entry.second;
      return count.in_flight == 0 &&
             (count.failures == 0 || now - count.last_failure >= policy_.memory);
    });
  }
  if (known_addresses_.size() > kMaxKeys) known_addresses_.clear();
}

}  // namespace lumra::service::auth
