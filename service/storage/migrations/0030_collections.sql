-- Learners' own question collections. A collection is a topic owned by a learner, under the
-- one personal subject, so sessions, reveals, reviews and schedules work on it unchanged;
-- the bank's readers skip owned topics. Rows the service itself creates (collections, their
-- cards, approved copies) take ids from 1000000000 up, far above seeded ids, and are never
-- retired by a seed.
-- The next id of that range per table: taking one changes this row, so two writers never take
-- the same id (on PostgreSQL the later one runs again).
CREATE TABLE own_ids (
  name TEXT PRIMARY KEY,
  next_id INTEGER NOT NULL
);
INSERT INTO own_ids (name, next_id) VALUES ('topics', 1000000000), ('cards', 1000000000);

ALTER TABLE subjects ADD COLUMN personal INTEGER NOT NULL DEFAULT 0;
ALTER TABLE topics ADD COLUMN owner_id INTEGER REFERENCES users (id);
CREATE INDEX topics_owner ON topics (owner_id);
-- `origin`: seed, koleksi (a learner's question) or pengajuan (an approved offer's copy).
-- `revision` grows with every edit, so an approved question may be offered again once changed.
ALTER TABLE cards ADD COLUMN origin TEXT NOT NULL DEFAULT 'seed';
ALTER TABLE cards ADD COLUMN author_id INTEGER REFERENCES users (id) ON DELETE SET NULL;
ALTER TABLE cards ADD COLUMN revision INTEGER NOT NULL DEFAULT 0;

-- Offers of a learner's question to a bank topic, and the administrator's decision.
CREATE TABLE card_offers (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  topic_id INTEGER NOT NULL REFERENCES topics (id),
  catatan TEXT NOT NULL,
  card_revision INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('pending', 'approved', 'rejected')),
  note TEXT NOT NULL DEFAULT '',
  reviewer_id INTEGER REFERENCES users (id) ON DELETE SET NULL,
  bank_card_id INTEGER REFERENCES cards (id),
  created_at BIGINT NOT NULL,
  reviewed_at BIGINT
);
CREATE INDEX card_offers_card ON card_offers (card_id, id);
CREATE INDEX card_offers_status ON card_offers (status, id);
-- One open offer per question, whoever sends it twice at once.
CREATE UNIQUE INDEX card_offers_one_open ON card_offers (card_id) WHERE status = 'pending';
