// The threads that run drafting jobs, apart from the request threads: each takes the oldest
// queued job, reads the material, drafts and stores the result. A heartbeat keeps the leases
// of running jobs fresh; jobs whose worker vanished (a crash, a kill) are failed with a
// message by whichever instance sees the lease run out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/drafting/drafter.hpp"
#include "service/drafting/jobs.hpp"

namespace lumra::service::drafting {

// Wakes idle workers when a job was queued here; jobs queued by another instance are found
// by the workers' regular look.
class JobSignal {
 public:
  void notify();
  // Waits until notified or `timeout` passed; true when notified.
  bool wait(std::chrono::milliseconds timeout);
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t generation_ = 0;
  bool stopped_ = false;
};

struct WorkerOptions {
  unsigned workers = 1;
  std::string instance_id;
  std::chrono::seconds lease{30};
  std::chrono::milliseconds idle_look{2000};
};

class WorkerPool {
 public:
  using Log = std::function<void(const std::string&)>;
  WorkerPool(DraftingJobs& jobs, JobSignal& signal, Drafter& drafter, WorkerOptions options,
             Log log);
  ~WorkerPool();

  void start();
  // Running jobs finish first; a job cut short by a kill is failed later by the lease.
  void stop();

 private:
  void work(unsigned index);
  void heartbeat();
  void run(const ClaimedJob& job, const std::string& worker);

  DraftingJobs& jobs_;
  JobSignal& signal_;
  Drafter& drafter_;
  WorkerOptions options_;
  Log log_;
  std::atomic<bool> stopping_{false};
  std::mutex running_mutex_;
  std::set<std::pair<std::int64_t, std::string>> running_;  // job id and worker name
  std::vector<std::thread> threads_;
};

// The drafts as stored and sent: a JSON array of question records.
std::string drafts_json(const std::vector<collections::Question>& drafts);

}  // namespace lumra::service::drafting
