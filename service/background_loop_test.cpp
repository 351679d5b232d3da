#include "service/background_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace lumra::service {
namespace {

using std::chrono::milliseconds;

// Waits (without a deadline of its own: ctest's time-out ends a hang) until `done` holds.
template <typename Done>
void wait_until(Done done) {
  while (!done()) std::this_thread::sleep_for(milliseconds(1));
}

TEST(BackgroundLoop, RunsAtOnceAndAgainAfterTheSleepEachRoundAsksFor) {
  std::atomic<int> rounds{0};
  BackgroundLoop loop([&] { return ++rounds < 3 ? milliseconds(0) : std::chrono::hours(1); });
  loop.start();
  wait_until([&] { return rounds == 3; });
  loop.stop();
  EXPECT_EQ(rounds, 3);
}

TEST(BackgroundLoop, StoppingWakesItFromALongSleep) {
  std::atomic<int> rounds{0};
  BackgroundLoop loop([&] {
    ++rounds;
    return std::chrono::hours(1);
  });
  loop.start();
  wait_until([&] { return rounds == 1; });
  loop.stop();  // returns only once the thread has ended; it would sleep an hour unwoken
  EXPECT_EQ(rounds, 1);
  loop.start();  // and it can start again
  wait_until([&] { return rounds == 2; });
}

}  // namespace
}  // namespace lumra::service
