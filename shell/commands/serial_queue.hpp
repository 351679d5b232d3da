// Tasks that must run one at a time and in the order they came, on a worker pool's threads:
// the page may send a store change and then a read without awaiting the first.
#pragma once

#include <deque>
#include <mutex>

#include "shell/commands/worker_pool.hpp"

namespace lumra::shell {

class SerialQueue {
 public:
  explicit SerialQueue(WorkerPool& pool) : pool_(pool) {}

  void post(WorkerPool::Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (draining_) return;
    draining_ = true;
    pool_.post([this] { drain(); });
  }

 private:
  void drain() {
    for (;;) {
      WorkerPool::Task task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) {
          draining_ = false;
          return;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  WorkerPool& pool_;
  std::mutex mutex_;
  std::deque<WorkerPool::Task> tasks_;
  bool draining_ = false;
};

}  // namespace lumra::shell
