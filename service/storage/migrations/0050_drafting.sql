-- Drafting questions from a learner's uploaded material. The jobs are the queue: workers of
-- any instance take the oldest `antre` row, and a row stays until the learner closes it.
-- `berkas` holds the upload (base64) until a worker has read it, so a job survives restarts
-- and may be run by any instance; `lease_until` marks a running job's worker as alive.
CREATE TABLE drafting_jobs (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  collection_id INTEGER NOT NULL REFERENCES topics (id) ON DELETE CASCADE,
  status TEXT NOT NULL CHECK (status IN ('antre', 'proses', 'selesai', 'gagal')),
  nama_berkas TEXT NOT NULL,
  jenis TEXT NOT NULL,
  jumlah_diminta INTEGER NOT NULL,
  fokus TEXT NOT NULL,
  berkas TEXT,
  hasil TEXT,
  pesan TEXT NOT NULL DEFAULT '',
  worker TEXT,
  lease_until BIGINT,
  created_at BIGINT NOT NULL,
  finished_at BIGINT,
  closed_at BIGINT
);
-- One open job per collection, whatever arrives at once.
CREATE UNIQUE INDEX drafting_jobs_one_open ON drafting_jobs (collection_id) WHERE closed_at IS NULL;
CREATE INDEX drafting_jobs_queue ON drafting_jobs (status, id);

-- Uploads per learner for the daily quota; kept when a job is closed or its collection deleted.
CREATE TABLE drafting_uploads (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL
);
CREATE INDEX drafting_uploads_user ON drafting_uploads (user_id, created_at);
-- Touched by every upload of the learner before the count, so two uploads at once cannot both
-- pass the last unit of quota.
CREATE TABLE drafting_learners (
  user_id BIGINT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
  uploads BIGINT NOT NULL
);
