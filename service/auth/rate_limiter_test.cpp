#include "service/auth/rate_limiter.hpp"

#include <gtest/gtest.h>

#include "service/testing/migrated_database.hpp"

namespace lumra::service::auth {
namespace {

TEST(RateLimiter, AdmitsUpToTheLimitWithinTheWindowPerKey) {
  testing::MigratedDatabase storage;
  RateLimiter limiter(storage.db, "registrations", 3, std::chrono::minutes(15), storage.clock);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(limiter.admit("a")) << i;
    storage.clock.advance(std::chrono::minutes(1));
  }
  EXPECT_FALSE(limiter.admit("a"));
  EXPECT_TRUE(limiter.admit("b"));
  // The first event leaves the window 15 minutes after it happened, and makes room for one.
  storage.clock.advance(std::chrono::minutes(12));
  EXPECT_TRUE(limiter.admit("a"));
  EXPECT_FALSE(limiter.admit("a"));
}

// Limits with other names, and other instances of the service, share the table without
// mixing: a limit counts only its own scope, and counts the same from every instance.
TEST(RateLimiter, ScopesAreApartAndInstancesShareTheirCounts) {
  testing::MigratedDatabase storage;
  RateLimiter here(storage.db, "registrations", 2, std::chrono::hours(1), storage.clock);
  RateLimiter there(storage.db, "registrations", 2, std::chrono::hours(1), storage.clock);
  RateLimiter other(storage.db, "uploads", 1, std::chrono::hours(1), storage.clock);
  EXPECT_TRUE(here.admit("a"));
  EXPECT_TRUE(there.admit("a"));
  EXPECT_FALSE(here.admit("a"));
  EXPECT_TRUE(other.admit("a"));
  storage.clock.advance(std::chrono::hours(2));
  here.prune();
  EXPECT_EQ(storage.db.query_one("SELECT COUNT(*) FROM rate_events WHERE scope = 'registrations'")->integer(0), 0);
  EXPECT_EQ(storage.db.query_one("SELECT COUNT(*) FROM rate_events WHERE scope = 'uploads'")->integer(0), 1);
}

}  // namespace
}  // namespace lumra::service::auth
