-- The question bank: subjects -> topics -> cards -> five options. Rows come from the seed
-- content and are matched by `key`; content a later seed drops is retired, never deleted,
-- so learners' history keeps pointing at it.
CREATE TABLE seed_versions (
  version INTEGER PRIMARY KEY,
  applied_at BIGINT NOT NULL
);

CREATE TABLE subjects (
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  study_mode TEXT NOT NULL CHECK (study_mode IN ('hafalan', 'latihan')),
  position INTEGER NOT NULL,
  retired INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE topics (
  id INTEGER PRIMARY KEY,
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  key TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  study_mode TEXT NOT NULL CHECK (study_mode IN ('hafalan', 'latihan')),
  position INTEGER NOT NULL,
  retired INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX topics_subject ON topics (subject_id, position);

CREATE TABLE cards (
  id INTEGER PRIMARY KEY,
  topic_id INTEGER NOT NULL REFERENCES topics (id),
  key TEXT NOT NULL UNIQUE,
  type TEXT NOT NULL,
  difficulty INTEGER NOT NULL CHECK (difficulty BETWEEN 1 AND 5),
  family TEXT NOT NULL,
  position INTEGER NOT NULL,
  stem TEXT NOT NULL,
  question_image TEXT,
  explanation TEXT NOT NULL,
  explanation_image TEXT,
  retired INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX cards_topic ON cards (topic_id, position);

CREATE TABLE card_options (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards (id) ON DELETE CASCADE,
  label TEXT NOT NULL CHECK (label IN ('A', 'B', 'C', 'D', 'E')),
  ord INTEGER NOT NULL,
  body TEXT NOT NULL,
  is_correct INTEGER NOT NULL CHECK (is_correct IN (0, 1)),
  UNIQUE (card_id, label)
);

-- A learner's schedule of one card (SM-2, ease in thousandths). No row: never studied.
CREATE TABLE card_progress (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  repetitions INTEGER NOT NULL,
  interval_days INTEGER NOT NULL,
  ease INTEGER NOT NULL,
  lapses INTEGER NOT NULL,
  due_at BIGINT NOT NULL,
  last_reviewed_at BIGINT NOT NULL,
  PRIMARY KEY (user_id, card_id)
) WITHOUT ROWID;
CREATE INDEX card_progress_due ON card_progress (user_id, subject_id, due_at);

-- Practice answers per question family of a topic, for the weakness picker.
CREATE TABLE family_stats (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  topic_id INTEGER NOT NULL REFERENCES topics (id),
  family TEXT NOT NULL,
  attempts INTEGER NOT NULL,
  correct INTEGER NOT NULL,
  slow_correct INTEGER NOT NULL,
  PRIMARY KEY (user_id, topic_id, family)
) WITHOUT ROWID;

-- Pace per learner and subject; a change waits in pending_* until its date comes.
CREATE TABLE learning_paces (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  mode TEXT NOT NULL CHECK (mode IN ('standard', 'fast', 'custom')),
  new_target INTEGER NOT NULL,
  recall_target INTEGER NOT NULL,
  pending_mode TEXT CHECK (pending_mode IN ('standard', 'fast', 'custom')),
  pending_new_target INTEGER,
  pending_recall_target INTEGER,
  pending_day INTEGER,
  PRIMARY KEY (user_id, subject_id)
) WITHOUT ROWID;

-- The day's plan per learner and subject, fixed when first needed that day (`day` counts
-- local days since 1970-01-01), with the day's counters and the quests already paid.
CREATE TABLE daily_plans (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  day INTEGER NOT NULL,
  mode TEXT NOT NULL,
  new_available INTEGER NOT NULL,
  recall_available INTEGER NOT NULL,
  new_target INTEGER NOT NULL,
  new_max INTEGER NOT NULL,
  recall_target INTEGER NOT NULL,
  recall_max INTEGER NOT NULL,
  new_completed INTEGER NOT NULL DEFAULT 0,
  recall_completed INTEGER NOT NULL DEFAULT 0,
  daily_awarded INTEGER NOT NULL DEFAULT 0,
  challenge_awarded INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, subject_id, day)
) WITHOUT ROWID;

CREATE TABLE study_sessions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  topic_id INTEGER REFERENCES topics (id),
  session_type TEXT NOT NULL CHECK (session_type IN ('topic', 'recall', 'admin_qa')),
  study_mode TEXT NOT NULL CHECK (study_mode IN ('hafalan', 'latihan')),
  start_request_id TEXT,
  created_at BIGINT NOT NULL,
  UNIQUE (user_id, start_request_id)
);

CREATE TABLE study_session_cards (
  session_id INTEGER NOT NULL REFERENCES study_sessions (id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  position INTEGER NOT NULL,
  PRIMARY KEY (session_id, card_id)
) WITHOUT ROWID;

-- One row per answer; `interaction_id` makes a resent answer the same answer. The
-- receipt is rebuilt from the row, so a retry reads exactly what the first send did.
CREATE TABLE reviews (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  interaction_id TEXT NOT NULL,
  session_id INTEGER NOT NULL REFERENCES study_sessions (id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  study_mode TEXT NOT NULL,
  rating INTEGER NOT NULL,
  option_id INTEGER,
  is_correct INTEGER,
  time_spent_ms INTEGER NOT NULL,
  was_new INTEGER NOT NULL,
  xp_earned INTEGER NOT NULL,
  interval_days INTEGER NOT NULL,
  due_at BIGINT NOT NULL,
  day INTEGER NOT NULL,
  reviewed_at BIGINT NOT NULL,
  UNIQUE (user_id, interaction_id),
  UNIQUE (session_id, card_id)
);
CREATE INDEX reviews_user_subject ON reviews (user_id, subject_id);
CREATE INDEX reviews_user_recent ON reviews (user_id, reviewed_at);

-- Administrators' quality-check answers: kept apart so they never reach progress or XP.
CREATE TABLE qa_reviews (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  interaction_id TEXT NOT NULL,
  session_id INTEGER NOT NULL REFERENCES study_sessions (id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  rating INTEGER NOT NULL,
  option_id INTEGER,
  is_correct INTEGER,
  time_spent_ms INTEGER NOT NULL,
  reviewed_at BIGINT NOT NULL,
  UNIQUE (user_id, interaction_id),
  UNIQUE (session_id, card_id)
);

-- Local days on which the learner reviewed at least once: the streak.
CREATE TABLE study_days (
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  day INTEGER NOT NULL,
  PRIMARY KEY (user_id, day)
) WITHOUT ROWID;
