/*
 * Keeps drafting jobs as rows of drafting_jobs, which move from antre to proses and then to
 * selesai or gagal. The learner's calls (status, create, close) and the workers' calls (claim,
 * renew, finish, fail) meet only in that table. Worker updates match on the worker's name and
 * status proses, so a worker can only change a job it holds. Uploads are counted in
 * drafting_uploads over a sliding 24-hour window. The uploaded file sits base64url-encoded in the
 * row until the job finishes, fails or is closed.
 */
#include "service/drafting/jobs.hpp"

#include "service/auth/crypto.hpp"
#include "service/refusal.hpp"

namespace lumra::service::drafting {

namespace {

// The quota window is now minus this value: an upload made exactly 86400 seconds ago no longer
// counts, because the query uses a strict greater-than.
constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

Refusal collection_not_found() {
  return {404, "COLLECTION_NOT_FOUND", "Koleksi tidak ditemukan."};
}

}  // namespace

// Returns the collection's study mode only when user_id owns it; an empty result means either
// missing or owned by someone else, and both are treated as not found.
std::optional<std::string> DraftingJobs::owned_mode(std::int64_t user_id,
                                                    std::int64_t collection_id) {
  auto row = db_.query_one("SELECT study_mode FROM topics WHERE id = ? AND owner_id = ?",
                           {collection_id, user_id});
  if (!row) return std::nullopt;
  return row->text(0);
}

// COUNT(*) always yields one row, even when nothing matches, so the result is dereferenced without
// a check.
std::int64_t DraftingJobs::uploads_today(std::int64_t user_id) {
  return db_
      .query_one("SELECT COUNT(*) FROM drafting_uploads WHERE user_id = ? AND created_at > ?",
                 {user_id, clock_.unix_now() - kDaySeconds})
      ->integer(0);
}

MaterialStatus DraftingJobs::status(std::int64_t user_id, std::int64_t collection_id) {
  if (!owned_mode(user_id, collection_id)) throw collection_not_found();
  MaterialStatus status;
  // Clamped at zero, so a count at or above kUploadsPerDay shows 0 left and never a negative
  // number.
  status.sisa_kuota = std::max<std::int64_t>(0, kUploadsPerDay - uploads_today(user_id));
  auto row = db_.query_one(
      "SELECT id, status, nama_berkas, jumlah_diminta, hasil, pesan FROM drafting_jobs "
      "WHERE collection_id = ? AND user_id = ? AND closed_at IS NULL",
      {collection_id, user_id});
  if (row) {
    status.pembuatan = JobView{row->integer(0),
                               row->text(1),
                               row->text(2),
                               row->integer(3),
                               row->optional_text(4).value_or(""),
                               row->text(5)};
  }
  return status;
}

std::int64_t DraftingJobs::create(std::int64_t user_id, std::int64_t collection_id,
                                  const NewJob& job) {
  // Encoded once, outside the transaction, which may run again after a conflict.
  std::string encoded = crypto::base64url_encode(job.bytes);
  std::int64_t id = 0;
  // The lambda only assigns id and keeps no running total, so running it again after a conflict
  // leaves the same result.
  db_.transaction([&] {
    if (!owned_mode(user_id, collection_id)) throw collection_not_found();
    std::int64_t now = clock_.unix_now();
    // Upserts a lifetime count per learner: the first upload inserts 1 and each later upload adds
    // 1.
    db_.execute(
        "INSERT INTO drafting_learners (user_id, uploads) VALUES (?, 1) "
        "ON CONFLICT (user_id) DO UPDATE SET uploads = drafting_learners.uploads + 1",
        {user_id});
    // Any open job in the collection refuses, including a finished one that was never closed, so
    // the learner must close a selesai job before uploading again.
    if (db_.query_one("SELECT id FROM drafting_jobs WHERE collection_id = ? AND closed_at IS NULL",
                      {collection_id})) {
      throw Refusal(409, "JOB_OPEN",
                              "Koleksi ini masih memiliki pembuatan soal yang belum ditutup.");
    }
    // Checked before this upload is recorded: with 9 counted the upload passes and becomes the
    // tenth, and with 10 counted it is refused.
    if (uploads_today(user_id) >= kUploadsPerDay) {
      throw Refusal(429, "QUOTA_EXCEEDED",
                              "Kuota unggah materi Anda untuk 24 jam terakhir sudah habis. Coba "
                              "lagi nanti.");
    }
    db_.execute("INSERT INTO drafting_uploads (user_id, created_at) VALUES (?, ?)", {user_id, now});
    // The job starts queued as antre with the encoded file; RETURNING hands back the new id
    // without a second query.
    id = db_.query_one(
                "INSERT INTO drafting_jobs (user_id, collection_id, status, nama_berkas, jenis, "
                "jumlah_diminta, fokus, berkas, created_at) VALUES (?, ?, 'antre', ?, ?, ?, ?, ?, "
                "?) "
                "RETURNING id",
                {user_id, collection_id, job.file_name, std::string(kind_name(job.kind)), job.count,
                 job.focus, encoded, now})
             ->integer(0);
  });
  return id;
}

void DraftingJobs::close(std::int64_t user_id, std::int64_t job_id) {
  // The drafts and the file go; the row stays closed (the worker of a running job sees that).
  auto changed = db_.execute(
      "UPDATE drafting_jobs SET closed_at = ?, berkas = NULL, hasil = NULL "
      "WHERE id = ? AND user_id = ? AND closed_at IS NULL",
      {clock_.unix_now(), job_id, user_id});
  if (changed == 0)
    throw Refusal(404, "JOB_NOT_FOUND", "Pembuatan soal tidak ditemukan.");
}

std::optional<ClaimedJob> DraftingJobs::claim(const std::string& worker,
                                              std::chrono::seconds lease) {
  // Idle workers look often: a read first keeps an empty queue from costing a write each time.
  if (!db_.query_one(
          "SELECT id FROM drafting_jobs WHERE status = 'antre' AND closed_at IS NULL LIMIT 1")) {
    return std::nullopt;
  }
  std::optional<ClaimedJob> claimed;
  db_.transaction([&] {
    // Cleared at the start because the transaction may run again; otherwise a job from an earlier
    // attempt could be returned.
    claimed.reset();
    // The subquery picks the lowest queued id. Repeating status = 'antre' in the outer WHERE means
    // the update matches nothing if that row has already left the queue, so no row comes back and
    // nothing is claimed.
    auto row = db_.query_one(
        "UPDATE drafting_jobs SET status = 'proses', worker = ?, lease_until = ? "
        "WHERE id = (SELECT id FROM drafting_jobs WHERE status = 'antre' AND closed_at IS NULL "
        "ORDER BY id LIMIT 1) AND status = 'antre' "
        "RETURNING id, collection_id, jenis, jumlah_diminta, fokus, berkas",
        {worker, clock_.unix_now() + lease.count()});
    if (!row) return;
    // Read without an owner check; when the topic row is missing, the job falls back to hafalan.
    auto mode = db_.query_one("SELECT study_mode FROM topics WHERE id = ?", {row->integer(1)});
    ClaimedJob job;
    job.id = row->integer(0);
    job.study_mode = mode ? mode->text(0) : "hafalan";
    // A stored kind name that is not recognised falls back to plain text.
    job.kind = kind_from_name(row->text(2)).value_or(MaterialKind::text);
    job.count = row->integer(3);
    job.focus = row->text(4);
    job.bytes = row->optional_text(5).value_or("");
    claimed = std::move(job);
  });
  if (claimed) {
    // Decoded after the transaction, so a rerun never decodes twice; bytes that fail to decode
    // become an empty string.
    auto decoded = crypto::base64url_decode(claimed->bytes);
    claimed->bytes = decoded ? std::move(*decoded) : std::string();
  }
  return claimed;
}

bool DraftingJobs::renew(std::int64_t job_id, const std::string& worker,
                         std::chrono::seconds lease) {
  // True only when exactly this job row was updated, meaning it is still open, still in proses and
  // still held by this worker.
  return db_.execute(
             "UPDATE drafting_jobs SET lease_until = ? WHERE id = ? AND worker = ? AND status = "
             "'proses' "
             "AND closed_at IS NULL",
             {clock_.unix_now() + lease.count(), job_id, worker}) == 1;
}

void DraftingJobs::finish(std::int64_t job_id, const std::string& worker,
                          const std::string& drafts_json, const std::string& remark) {
  // Stores the drafts and remark, drops the stored file and clears the lease, but only for a job
  // this worker still holds in proses.
  db_.execute(
      "UPDATE drafting_jobs SET status = 'selesai', hasil = ?, pesan = ?, berkas = NULL, "
      "finished_at = ?, lease_until = NULL WHERE id = ? AND worker = ? AND status = 'proses'",
      {drafts_json, remark, clock_.unix_now(), job_id, worker});
}

void DraftingJobs::fail(std::int64_t job_id, const std::string& worker,
                        const std::string& message) {
  // Records the message for the learner, drops the stored file and clears the lease, but only for
  // a job this worker still holds in proses.
  db_.execute(
      "UPDATE drafting_jobs SET status = 'gagal', pesan = ?, berkas = NULL, finished_at = ?, "
      "lease_until = NULL WHERE id = ? AND worker = ? AND status = 'proses'",
      {message, clock_.unix_now(), job_id, worker});
}

// Reads before writing, as claim does, so a check with nothing expired costs no write. A lease
// equal to now has not expired yet, because the comparison is a strict less-than.
int DraftingJobs::fail_abandoned() {
  if (!db_.query_one(
          "SELECT id FROM drafting_jobs WHERE status = 'proses' AND lease_until < ? LIMIT 1",
          {clock_.unix_now()})) {
    return 0;
  }
  // Returns the number of rows the update changed, which is the number of jobs failed.
  return static_cast<int>(db_.execute(
      "UPDATE drafting_jobs SET status = 'gagal', pesan = ?, berkas = NULL, finished_at = ?, "
      "lease_until = NULL WHERE status = 'proses' AND lease_until < ?",
      {std::string("Pembuatan soal terhenti karena layanan dimulai ulang. Silakan unggah materinya "
                   "lagi."),
       clock_.unix_now(), clock_.unix_now()}));
}

}  // namespace lumra::service::drafting
