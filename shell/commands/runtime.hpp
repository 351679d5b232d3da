// The asynchronous runtime that asynchronous commands run on: a worker pool for command tasks and
// a separate pool for work that blocks a thread for long (the loopback sign-in listener).
#pragma once

#include <boost/asio/thread_pool.hpp>

#include "shell/commands/worker_pool.hpp"

namespace lumra::shell {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  WorkerPool& workers() { return workers_; }
  boost::asio::thread_pool& blocking() { return blocking_; }

  // Waits for every queued and running task to finish.
  void shutdown();

 private:
  WorkerPool workers_;
  boost::asio::thread_pool blocking_;
};

}  // namespace lumra::shell
