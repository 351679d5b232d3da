#include "shell/commands/worker_pool.hpp"

#include <utility>

namespace lumra::shell {

namespace {
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}
}  // namespace

WorkerPool::WorkerPool(std::size_t threads, std::chrono::microseconds watch) : watch_(watch) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() { join(); }

void WorkerPool::post(Task task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back(std::move(task));
    queued_.store(tasks_.size(), std::memory_order_release);
    // A watching worker takes this one itself (and wakes another if more are queued).
    wake = parked_ > 0 && !watching_.load(std::memory_order_acquire);
  }
  if (wake) ready_.notify_one();
}

void WorkerPool::join() {
  std::call_once(joined_, [this] {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
  });
}

WorkerPool::Task WorkerPool::take(std::unique_lock<std::mutex>&) {
  Task task = std::move(tasks_.front());
  tasks_.pop_front();
  queued_.store(tasks_.size(), std::memory_order_release);
  // More work than this thread: hand the rest on rather than leave it behind a long task.
  if (!tasks_.empty() && parked_ > 0) ready_.notify_one();
  return task;
}

bool WorkerPool::watch_for_work() {
  if (watching_.exchange(true, std::memory_order_acq_rel)) return false;  // another one watches
  const auto until = std::chrono::steady_clock::now() + watch_;
  bool found = false;
  for (unsigned spins = 0;; ++spins) {
    if (queued_.load(std::memory_order_acquire) > 0) {
      found = true;
      break;
    }
    if (spins % 64 == 63) {
      if (std::chrono::steady_clock::now() >= until) break;
      // Lets a thread that needs this core (often the one about to post) run first.
      std::this_thread::yield();
    }
    relax();
  }
  // Cleared before the queue is looked at again under the lock, so a post that saw this
  // worker watching is never left unclaimed.
  watching_.store(false, std::memory_order_release);
  return found;
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!tasks_.empty()) {
      Task task = take(lock);
      lock.unlock();
      task();
      task = nullptr;  // its captures (the reply, the call) go before the lock is taken again
      if (watch_ > std::chrono::microseconds::zero()) watch_for_work();
      lock.lock();
      continue;
    }
    if (stopping_) return;
    ++parked_;
    ready_.wait(lock);
    --parked_;
  }
}

}  // namespace lumra::shell
