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
// The counts live in the database, so every instance of the service sees the same ones; each
// step is one transaction.
#pragma once

#include <chrono>
#include <string>
#include <variant>

#include "service/clock.hpp"
#include "service/storage/database.hpp"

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

  SignInThrottle(storage::Database& database, const Clock& clock) : SignInThrottle(database, clock, Policy{}) {}
  SignInThrottle(storage::Database& database, const Clock& clock, Policy policy)
      : db_(database), clock_(clock), policy_(policy) {}

  std::variant<Attempt, Wait> begin(const std::string& email, const std::string& address);
  // Removes counts idle past the policy's memory (the hourly sweep).
  void prune();

 private:
  struct Count {
    std::int64_t failures = 0;
    std::int64_t in_flight = 0;
    std::int64_t last_failure_ms = 0;
  };
  enum class Outcome { success, failure, dropped };

  std::chrono::seconds wait_for(const Count& count, int free, std::int64_t now_ms) const;
  Count read(const char* scope, const std::string& key, std::int64_t now_ms);
  void finish(const Attempt& attempt, Outcome outcome);

  storage::Database& db_;
  const Clock& clock_;
  Policy policy_;
};

}  // namespace lumra::service::auth
