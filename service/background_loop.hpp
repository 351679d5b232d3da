// A thread of its own for background work: it runs a round, sleeps as long as the round asks,
// and runs the next, until stopped. Stopping wakes it from its sleep at once; a round under way
// finishes first.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lumra::service {

class BackgroundLoop {
 public:
  // Returns how long to sleep before the next round.
  using Round = std::function<std::chrono::milliseconds()>;

  explicit BackgroundLoop(Round round) : round_(std::move(round)) {}
  ~BackgroundLoop() { stop(); }

  void start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

 private:
  void run() {
    for (;;) {
      const auto sleep = round_();
      std::unique_lock lock(mutex_);
      if (changed_.wait_for(lock, sleep, [this] { return stopping_; })) return;
    }
  }

  Round round_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumra::service
