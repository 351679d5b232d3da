// Threads for work that holds a thread for minutes (a sign-in listener): one each, started on
// demand, so no such task ever queues behind others that are still waiting on a browser.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace lumra::shell {

class BlockingThreads {
 public:
  BlockingThreads() = default;
  ~BlockingThreads() { join(); }
  BlockingThreads(const BlockingThreads&) = delete;
  BlockingThreads& operator=(const BlockingThreads&) = delete;

  // Runs `task` on a new thread. Tasks started after `join` are dropped.
  void start(std::function<void()> task);

  // Waits until every started task has returned.
  void join();

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t running_ = 0;
  bool joined_ = false;
};

}  // namespace lumra::shell
