/*
 * Runs queued drafting jobs on a fixed set of worker threads plus one heartbeat thread. Each
 * worker claims a job with a lease, records it in running_, drafts it, and stores either the
 * result or a failure. The heartbeat renews the lease of every job listed in running_. JobSignal
 * wakes idle workers early and, on stop, releases every waiting thread so that stop can join them.
 */
#include "service/drafting/worker_pool.hpp"

#include <boost/json.hpp>

namespace lumra::service::drafting {

namespace json = boost::json;

void JobSignal::notify() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
  }
  changed_.notify_all();
}

// The generation is read under the lock at entry, so only a notify made after this call starts
// ends the wait. It returns false on timeout and returns at once after stop.
bool JobSignal::wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  auto seen = generation_;
  return changed_.wait_for(lock, timeout, [&] { return stopped_ || generation_ != seen; });
}

void JobSignal::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

std::string drafts_json(const std::vector<collections::Question>& drafts) {
  json::array list;
  for (const auto& draft : drafts) {
    json::array options;
    for (const auto& option : draft.options) {
      options.push_back(json::object{{"body", option.body}, {"is_correct", option.is_correct}});
    }
    list.push_back(json::object{{"stem", draft.stem},
                                {"explanation", draft.explanation},
                                {"difficulty", draft.difficulty},
                                {"family", draft.family},
                                {"options", std::move(options)}});
  }
  return json::serialize(list);
}

WorkerPool::WorkerPool(DraftingJobs& jobs, JobSignal& signal, Drafter& drafter,
                       WorkerOptions options, Log log)
    : jobs_(jobs),
      signal_(signal),
      drafter_(drafter),
      options_(std::move(options)),
      log_(std::move(log)) {}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::start() {
  // Does nothing with zero workers or when threads already run; otherwise it starts workers + 1
  // threads, e.g. 3 for two workers.
  if (options_.workers == 0 || !threads_.empty()) return;
  for (unsigned i = 0; i < options_.workers; ++i) threads_.emplace_back([this, i] { work(i); });
  threads_.emplace_back([this] { heartbeat(); });
}

void WorkerPool::stop() {
  // exchange makes stop run once, whether it is called directly or from the destructor; join waits
  // for each worker's current job to end.
  if (stopping_.exchange(true)) return;
  signal_.stop();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void WorkerPool::work(unsigned index) {
  // Instance "a" and index 1 give "a/1"; claims, renewals and results all use this name.
  const std::string worker = options_.instance_id + "/" + std::to_string(index);
  while (!stopping_) {
    std::optional<ClaimedJob> job;
    try {
      // Each pass first fails jobs whose lease ran out, then claims one; a queue error is logged
      // and treated as no job.
      if (jobs_.fail_abandoned() > 0) log_("pembuatan soal yang terhenti ditandai gagal");
      job = jobs_.claim(worker, options_.lease);
    } catch (const std::exception& error) {
      log_(std::string("galat antrean pembuatan soal: ") + error.what());
    }
    if (!job) {
      signal_.wait(options_.idle_look);
      continue;
    }
    {
      // Registered before run, so the heartbeat renews this job's lease for as long as it runs.
      std::lock_guard lock(running_mutex_);
      running_.emplace(job->id, worker);
    }
    run(*job, worker);
    {
      std::lock_guard lock(running_mutex_);
      running_.erase({job->id, worker});
    }
  }
}

void WorkerPool::heartbeat() {
  while (!stopping_) {
    // Renews at a third of the lease, e.g. every 10 s for a 30 s lease; a notify also wakes it
    // early.
    signal_.wait(std::chrono::duration_cast<std::chrono::milliseconds>(options_.lease) / 3);
    std::set<std::pair<std::int64_t, std::string>> running;
    {
      std::lock_guard lock(running_mutex_);
      // Copied under the lock so the renew calls below do not hold running_mutex_ against the
      // workers.
      running = running_;
    }
    for (const auto& [id, worker] : running) {
      try {
        jobs_.renew(id, worker, options_.lease);
      } catch (const std::exception& error) {
        log_(std::string("galat memperpanjang pembuatan soal: ") + error.what());
      }
    }
  }
}

void WorkerPool::run(const ClaimedJob& job, const std::string& worker) {
  try {
    try {
      Material material = extract_material(job.kind, job.bytes);
      DraftRequest request{static_cast<std::size_t>(job.count), job.focus, job.study_mode};
      DraftResult result = drafter_.draft(material.text, request);
      jobs_.finish(job.id, worker, drafts_json(result.drafts), result.remark);
    } catch (const ExtractionError& error) {
      jobs_.fail(job.id, worker, error.what());
    } catch (const storage::Error&) {
      // Storage errors are rethrown past the handlers below, so no fail call is made for them.
      throw;
    } catch (const std::exception& error) {
      log_(std::string("galat pembuatan soal ") + std::to_string(job.id) + ": " + error.what());
      jobs_.fail(job.id, worker,
                 "Materi ini belum dapat diproses. Coba lagi nanti atau gunakan berkas lain.");
    }
  } catch (const std::exception& error) {
    // The database refused the result; the lease runs out and the job fails then.
    log_(std::string("galat menyimpan pembuatan soal ") + std::to_string(job.id) + ": " +
         error.what());
  }
}

}  // namespace lumra::service::drafting
