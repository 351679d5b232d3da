/*
 * Drives SignInThrottle on a migrated database with a manual clock and the default policy. That
 * policy allows five free failures per pair and 20 per address and per e-mail, with waits from 60
 * s doubling to at most 900 s, and one hour of memory.
 */
#include "service/auth/sign_in_throttle.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "service/testing/migrated_database.hpp"

namespace lumra::service::auth {
namespace {

using std::chrono::seconds;

class SignInThrottleTest : public ::testing::Test {
 protected:
  testing::MigratedDatabase storage;
  testing::ManualClock& clock = storage.clock;
  SignInThrottle throttle{storage.db, clock};

  // Runs one password check with the given outcome; the wait when it was refused instead.
  std::optional<seconds> attempt(const std::string& email, const std::string& address,
                                 bool right = false) {
    return attempt_on(throttle, email, address, right);
  }
  // Returns nullopt when admitted, so EXPECT_FALSE means the check ran. The Attempt reports before
  // the variant goes away, so its destructor adds nothing.
  static std::optional<seconds> attempt_on(SignInThrottle& throttle, const std::string& email,
                                           const std::string& address, bool right = false) {
    auto admitted = throttle.begin(email, address);
    if (auto* wait = std::get_if<SignInThrottle::Wait>(&admitted)) return wait->retry_after;
    auto& check = std::get<SignInThrottle::Attempt>(admitted);
    right ? check.succeeded() : check.failed();
    return std::nullopt;
  }
};

TEST_F(SignInThrottleTest, APairWaitsTwiceAsLongAfterEachFailureBeyondTheFreeOnes) {
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(attempt("ani@example.com", "203.0.113.5")) << i;
  // Five failures are free; after that the wait starts at 60 s and doubles per failure, with 960 s
  // capped at 900.
  const seconds waits[] = {seconds(60),  seconds(120), seconds(240),
                           seconds(480), seconds(900), seconds(900)};
  for (seconds wait : waits) {
    EXPECT_EQ(attempt("ani@example.com", "203.0.113.5", true), wait)
        << "even the right password waits";
    // One second short of the wait, the remaining time rounds up to 1 s.
    clock.advance(wait - seconds(1));
    EXPECT_EQ(attempt("ani@example.com", "203.0.113.5"), seconds(1));
    clock.advance(seconds(1));
    // The check is admitted once the wait is over; it fails, so the next wait doubles.
    EXPECT_FALSE(attempt("ani@example.com", "203.0.113.5"))
        << "one more try after " << wait.count() << " s";
  }
  // An hour after the last failure all is forgiven.
  clock.advance(seconds(3600));
  EXPECT_FALSE(attempt("ani@example.com", "203.0.113.5", true));
}

TEST_F(SignInThrottleTest, GuessingFromElsewhereNeverLocksTheOwnerOut) {
  // This success makes the address known for the e-mail.
  EXPECT_FALSE(attempt("ani@example.com", "198.51.100.7", true));  // the owner's usual address
  // Guessers from four addresses, each until its pair waits: 20 failures for the e-mail.
  for (int a = 1; a <= 4; ++a) {
    std::string address = "203.0.113." + std::to_string(a);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(attempt("ani@example.com", address)) << address;
    // Each address stops at its pair's sixth attempt. After four addresses, the e-mail scope holds
    // 20 failures, its free limit.
    EXPECT_TRUE(attempt("ani@example.com", address)) << address;
  }
  // A new address meets the e-mail scope, where 20 failures and none in flight give 60 s.
  EXPECT_TRUE(attempt("ani@example.com", "192.0.2.9")) << "an address new to the e-mail waits";
  EXPECT_FALSE(attempt("ani@example.com", "198.51.100.7", true))
      << "the owner at a known address does not";
  // Refusals wrote nothing, so this address has no failures of its own.
  EXPECT_FALSE(attempt("budi@example.com", "192.0.2.9", true)) << "other e-mails are untouched";
}

TEST_F(SignInThrottleTest, OneAddressTryingManyEmailsWaits) {
  for (int i = 0; i < 20; ++i)
    EXPECT_FALSE(attempt("tebak" + std::to_string(i) + "@example.com", "203.0.113.5"));
  // The address scope now holds 20 failures, so even the right password waits at this address,
  // while another address does not.
  EXPECT_TRUE(attempt("ani@example.com", "203.0.113.5", true));
  EXPECT_FALSE(attempt("ani@example.com", "198.51.100.7", true));
}

// Checks in flight hold their places: parallel attempts cannot all pass before a failure counts.
TEST_F(SignInThrottleTest, ChecksInFlightCountAgainstTheFreeAttempts) {
  std::vector<SignInThrottle::Attempt> in_flight;
  int refused = 0;
  for (int i = 0; i < 12; ++i) {
    auto admitted = throttle.begin("ani@example.com", "203.0.113.5");
    if (auto* attempt = std::get_if<SignInThrottle::Attempt>(&admitted)) {
      in_flight.push_back(std::move(*attempt));
    } else {
      ++refused;
    }
  }
  // The sixth begin sees five places held and is refused with 1 s, and so are the rest.
  EXPECT_EQ(in_flight.size(), 5u);
  EXPECT_EQ(refused, 7);
  for (auto& attempt : in_flight) attempt.failed();
  // Once all five have failed and no place is held, the plain 60 s wait applies.
  EXPECT_EQ(attempt("ani@example.com", "203.0.113.5"), seconds(60));
}

TEST_F(SignInThrottleTest, ACheckDroppedWithoutAnOutcomeFreesItsPlaceUncounted) {
  for (int i = 0; i < 10; ++i) {
    // Each admitted Attempt is destroyed unreported at the end of its iteration, giving its places
    // back. So all ten pass and none counts as a failure.
    auto admitted = throttle.begin("ani@example.com", "203.0.113.5");
    ASSERT_TRUE(std::holds_alternative<SignInThrottle::Attempt>(admitted)) << i;
  }
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(attempt("ani@example.com", "203.0.113.5"));
  EXPECT_TRUE(attempt("ani@example.com", "203.0.113.5"));
}

// Every instance of the service keeps its counts in the one database, so guessing spread over
// instances waits as it would on one.
TEST_F(SignInThrottleTest, InstancesOnOneDatabaseShareTheirCounts) {
  SignInThrottle other_instance{storage.db, clock};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(attempt_on(i % 2 ? other_instance : throttle, "ani@example.com", "203.0.113.5")) << i;
  }
  EXPECT_EQ(attempt_on(other_instance, "ani@example.com", "203.0.113.5"), seconds(60));
  EXPECT_EQ(attempt("ani@example.com", "203.0.113.5"), seconds(60));
}

// An instance that died during its checks leaves their places taken; they lapse.
TEST_F(SignInThrottleTest, PlacesOfChecksThatNeverEndedLapse) {
  std::vector<SignInThrottle::Attempt> stuck;
  for (int i = 0; i < 5; ++i) {
    auto admitted = throttle.begin("ani@example.com", "203.0.113.5");
    ASSERT_TRUE(std::holds_alternative<SignInThrottle::Attempt>(admitted)) << i;
    stuck.push_back(std::move(std::get<SignInThrottle::Attempt>(admitted)));
  }
  SignInThrottle other_instance{storage.db, clock};
  // Five held places refuse with the flat 1 s.
  EXPECT_EQ(attempt_on(other_instance, "ani@example.com", "203.0.113.5"), seconds(1));
  // Past the 30 s lapse, the held places read as zero and the next begin restarts the count at 1.
  // The stuck Attempts, dropped at the end, cannot take it below zero.
  clock.advance(seconds(31));
  EXPECT_FALSE(attempt_on(other_instance, "ani@example.com", "203.0.113.5", true));
}

TEST_F(SignInThrottleTest, PruningForgetsOnlyIdleCounts) {
  EXPECT_FALSE(attempt("ani@example.com", "203.0.113.5"));
  clock.advance(seconds(1800));
  EXPECT_FALSE(attempt("budi@example.com", "203.0.113.6"));
  clock.advance(seconds(1800));
  // At the prune, ani's failure is exactly one memory old and is removed, while budi's, half an
  // hour old, stays.
  throttle.prune();
  auto keys = storage.db.query("SELECT key FROM sign_in_counts WHERE scope = 'email' ORDER BY key");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].text(0), "budi@example.com");
}

}  // namespace
}  // namespace lumra::service::auth
