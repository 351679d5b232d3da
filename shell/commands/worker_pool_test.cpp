/*
 * Runs each WorkerPool test twice: with no watch, where a worker parks right after its task, and
 * with a 250 µs watch, where it spins first. This way both the condition-variable wake and the
 * watching path get exercised. The tests cover concurrent posting, a blocked task that must not
 * stall the queue, waking after an idle spell, and join draining the queue.
 */
#include "shell/commands/worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace lumra::shell {
namespace {

using namespace std::chrono_literals;

// Watching and parked workers alike must pick up work.
class WorkerPoolTest : public ::testing::TestWithParam<std::chrono::microseconds> {};

TEST_P(WorkerPoolTest, RunsEveryTaskPostedFromManyThreads) {
  std::atomic<int> ran{0};
  {
    WorkerPool pool(4, GetParam());
    std::vector<std::thread> posters;
    for (int p = 0; p < 4; ++p) {
      posters.emplace_back([&] {
        // Four posters times 500 tasks makes the 2000 checked below.
        for (int i = 0; i < 500; ++i) pool.post([&] { ++ran; });
      });
    }
    for (auto& poster : posters) poster.join();
    // join runs whatever is still queued before it stops the threads, so the count is exact once
    // it returns.
    pool.join();
  }
  EXPECT_EQ(ran.load(), 2000);
}

TEST_P(WorkerPoolTest, ALongTaskDoesNotHoldBackTheNextOne) {
  WorkerPool pool(2, GetParam());
  for (int round = 0; round < 50; ++round) {
    std::promise<void> second_ran;
    auto second = second_ran.get_future();
    std::promise<void> first_done;
    // The first task waits for the second: only another worker can run it.
    pool.post([&] {
      // This blocks one of the two workers until the second task runs; unless post or take wakes
      // the other worker, the round times out after 5 s.
      second.wait();
      first_done.set_value();
    });
    pool.post([&] { second_ran.set_value(); });
    ASSERT_EQ(first_done.get_future().wait_for(5s), std::future_status::ready) << "round " << round;
  }
}

TEST_P(WorkerPoolTest, WorkPostedAfterAQuietSpellIsStillPickedUp) {
  WorkerPool pool(3, GetParam());
  for (int round = 0; round < 5; ++round) {
    std::promise<void> ran;
    pool.post([&] { ran.set_value(); });
    ASSERT_EQ(ran.get_future().wait_for(5s), std::future_status::ready) << "round " << round;
    std::this_thread::sleep_for(GetParam() + 2ms);  // past the watch: every worker parks
  }
}

TEST_P(WorkerPoolTest, JoinFinishesQueuedTasksAndLaterPostsAreDropped) {
  std::atomic<int> ran{0};
  // A single worker, so the gated task holds back all ten counters until release is set.
  WorkerPool pool(1, GetParam());
  std::promise<void> release;
  auto gate = release.get_future().share();
  pool.post([gate] { gate.wait(); });
  for (int i = 0; i < 10; ++i) pool.post([&] { ++ran; });
  // join starts while tasks are still queued and must run all ten before it returns.
  std::thread joiner([&] { pool.join(); });
  release.set_value();
  joiner.join();
  EXPECT_EQ(ran.load(), 10);
  // A post after join is dropped, and the second join does nothing because of call_once.
  pool.post([&] { ++ran; });
  pool.join();
  EXPECT_EQ(ran.load(), 10);
}

// The lambda names the instances ParkingAtOnce and Watching, after whether the watch is zero.
INSTANTIATE_TEST_SUITE_P(Watch, WorkerPoolTest, ::testing::Values(0us, 250us),
                         [](const auto& info) {
                           return info.param.count() ? std::string("Watching")
                                                     : std::string("ParkingAtOnce");
                         });

}  // namespace
}  // namespace lumra::shell
