// Slows down password guessing without handing anyone a way to lock the owner out.
//
// Failures are counted per e-mail and address together: after a few, that pair waits, and the
// wait doubles with each further failure. Someone guessing from elsewhere therefore never
// stops the owner. Two wider counts catch the other shapes of guessing: one address trying
// many e-mails, and many addresses trying one e-mail; the latter never applies to an address
// the e-mail has signed in from before, so the owner at home still gets in.
//
// A password check holds its place from before the hash until its outcome is known, so
// parallel attempts cannot all pass the check before the first failure is counted.
// Kept in memory: a restart forgives, which is acceptable for slowing guessing down.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "service/clock.hpp"

namespace lumra::service::auth {

class SignInThrottle {
 public:
  struct Policy {
    int free_per_pair = 5;
    int free_per_address = 20;
    int free_per_email = 20;
    std::chrono::seconds first_wait{60};
    std::chrono::seconds longest_wait{15 * 60};
    // Failures older than this (since the last one) are forgiven.
    std::chrono::seconds memory{60 * 60};
  };

  // One admitted password check. Report its outcome; one dropped unreported (an exception on
  // the way) frees its place without counting.
  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    ~Attempt();
    void succeeded();
    void failed();

   private:
    friend class SignInThrottle;
    Attempt(SignInThrottle& owner, std::string email, std::string address, bool known_address);
    SignInThrottle* owner_;
    std::string email_, address_;
    bool known_address_;
  };
  struct Wait {
    std::chrono::seconds retry_after;
  };

  explicit SignInThrottle(const Clock& clock) : SignInThrottle(clock, Policy{}) {}
  SignInThrottle(const Clock& clock, Policy policy) : clock_(clock), policy_(policy) {}

  std::variant<Attempt, Wait> begin(const std::string& email, const std::string& address);

 private:
  struct Count {
    int failures = 0;
    int in_flight = 0;
    TimePoint last_failure{};
  };
  enum class Outcome { success, failure, dropped };

  std::chrono::seconds wait_for(Count& count, int free, TimePoint now) const;
  void finish(const Attempt& attempt, Outcome outcome);
  bool known(const std::string& email, const std::string& address) const;
  void forget_idle(TimePoint now);

  const Clock& clock_;
  Policy policy_;
  std::mutex mutex_;
  std::unordered_map<std::string, Count> pairs_, addresses_, emails_;
  std::unordered_map<std::string, std::vector<std::string>> known_addresses_;
};

}  // namespace lumra::service::auth
