#include "service/auth/rate_limiter.hpp"

#include <gtest/gtest.h>

#include "service/testing/manual_clock.hpp"

namespace lumra::service::auth {
namespace {

TEST(RateLimiter, BlocksAfterTheLimitWithinTheWindowOnly) {
  testing::ManualClock clock;
  RateLimiter limiter(3, std::chrono::minutes(15), clock);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(limiter.blocked("a"));
    limiter.record_failure("a");
    clock.advance(std::chrono::minutes(1));
  }
  EXPECT_TRUE(limiter.blocked("a"));
  EXPECT_FALSE(limiter.blocked("b"));
  // The first failure leaves the window 15 minutes after it happened.
  clock.advance(std::chrono::minutes(12));
  EXPECT_FALSE(limiter.blocked("a"));
}

TEST(RateLimiter, ClearForgivesAKey) {
  testing::ManualClock clock;
  RateLimiter limiter(2, std::chrono::minutes(15), clock);
  limiter.record_failure("a");
  limiter.record_failure("a");
  EXPECT_TRUE(limiter.blocked("a"));
  limiter.clear("a");
  EXPECT_FALSE(limiter.blocked("a"));
}

}  // namespace
}  // namespace lumra::service::auth
