#include "shell/commands/blocking_threads.hpp"

#include <thread>

namespace lumra::shell {

void BlockingThreads::start(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (joined_) return;
    ++running_;
  }
  std::thread([this, task = std::move(task)] {
    task();
    // Notified under the lock: once join sees zero, this thread no longer touches the object.
    std::lock_guard lock(mutex_);
    if (--running_ == 0) idle_.notify_all();
  }).detach();
}

void BlockingThreads::join() {
  std::unique_lock lock(mutex_);
  joined_ = true;
  idle_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace lumra::shell
