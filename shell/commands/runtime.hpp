// The asynchronous runtime that asynchronous commands run on: a worker pool for command tasks and
// a thread of its own for each piece of work that blocks for long (a loopback sign-in listener).
#pragma once

#include "shell/commands/blocking_threads.hpp"
#include "shell/commands/worker_pool.hpp"

namespace lumra::shell {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  WorkerPool& workers() { return workers_; }
  BlockingThreads& blocking() { return blocking_; }

  // Waits for every queued and running task to finish.
  void shutdown();

 private:
  WorkerPool workers_;
  BlockingThreads blocking_;
};

}  // namespace lumra::shell
