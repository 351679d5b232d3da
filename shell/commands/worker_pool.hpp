// The threads asynchronous commands run on.
//
// A page's calls come in bursts (a screen loads several things at once, a study session sends
// answer after answer), and waking a parked thread costs about as much as a whole loopback
// HTTPS exchange on a small virtual machine. So after a task the worker that finished it keeps
// watching the queue for a short while before it parks. Only one worker watches at a time, so
// idle workers never compete with busy ones for the cores.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumra::shell {

class WorkerPool {
 public:
  using Task = std::function<void()>;

  WorkerPool(std::size_t threads, std::chrono::microseconds watch);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `task`; some worker runs it. Tasks posted after `join` are dropped.
  void post(Task task);

  // Runs every queued task to its end, then stops the threads. Later calls do nothing.
  void join();

 private:
  void work();
  // Takes the front task; the caller holds the lock and has seen the queue non-empty.
  Task take(std::unique_lock<std::mutex>& lock);
  // Watches for new work for up to `watch_`; true when some arrived.
  bool watch_for_work();

  const std::chrono::microseconds watch_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  std::size_t parked_ = 0;
  bool stopping_ = false;
  // The queue's length, readable without the lock by the watching worker.
  std::atomic<std::size_t> queued_{0};
  std::atomic<bool> watching_{false};
  std::once_flag joined_;
  std::vector<std::thread> threads_;
};

}  // namespace lumra::shell
