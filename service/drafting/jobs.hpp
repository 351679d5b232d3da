// Drafting jobs as rows: the learner's view (status, upload, close) and the workers' (take the
// oldest queued job, keep its lease, finish or fail it). Rows are the queue, so jobs outlive
// restarts and any instance on the same database may run them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/clock.hpp"
#include "service/drafting/material.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::drafting {

inline constexpr std::size_t kMaxUploadBytes = 10 * 1024 * 1024;
inline constexpr std::int64_t kUploadsPerDay = 10;
inline constexpr std::size_t kMaxFocusLength = 200;
inline constexpr std::size_t kMaxFileNameLength = 200;

struct JobView {
  std::int64_t id = 0;
  std::string status;  // antre, proses, selesai, gagal
  std::string nama_berkas;
  std::int64_t jumlah_diminta = 0;
  std::string hasil;  // a JSON array of drafts once selesai, else empty
  std::string pesan;
};

struct MaterialStatus {
  bool aktif = true;
  std::int64_t sisa_kuota = 0;
  std::optional<JobView> pembuatan;
};

struct NewJob {
  std::string file_name;
  MaterialKind kind = MaterialKind::text;
  std::int64_t count = 10;
  std::string focus;
  std::string_view bytes;
};

// A job a worker has taken, with what it needs to run it.
struct ClaimedJob {
  std::int64_t id = 0;
  std::string study_mode;
  MaterialKind kind = MaterialKind::text;
  std::int64_t count = 0;
  std::string focus;
  std::string bytes;
};

class DraftingJobs {
 public:
  DraftingJobs(storage::Database& database, const Clock& clock) : db_(database), clock_(clock) {}

  // Throw Refusal (404) for a collection the learner does not own.
  MaterialStatus status(std::int64_t user_id, std::int64_t collection_id);
  // Also refuses (409) a second open job in the collection and (429) an empty quota.
  std::int64_t create(std::int64_t user_id, std::int64_t collection_id, const NewJob& job);
  // Another learner's job, or a closed one, is not found.
  void close(std::int64_t user_id, std::int64_t job_id);

  // The oldest queued job, now running under `worker` until `lease` from now; nothing when the
  // queue is empty. Two workers never take the same job.
  std::optional<ClaimedJob> claim(const std::string& worker, std::chrono::seconds lease);
  // False when the job is no longer this worker's (closed, or failed as abandoned).
  bool renew(std::int64_t job_id, const std::string& worker, std::chrono::seconds lease);
  void finish(std::int64_t job_id, const std::string& worker, const std::string& drafts_json,
              const std::string& remark);
  void fail(std::int64_t job_id, const std::string& worker, const std::string& message);
  // Running jobs whose worker stopped renewing (its process ended mid-run) fail with a
  // message instead of staying "running" for ever. Returns how many.
  int fail_abandoned();

 private:
  std::optional<std::string> owned_mode(std::int64_t user_id, std::int64_t collection_id);
  std::int64_t uploads_today(std::int64_t user_id);

  storage::Database& db_;
  const Clock& clock_;
};

}  // namespace lumra::service::drafting
