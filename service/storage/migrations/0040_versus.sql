-- Live versus matches. The service's clock moves a match on from the deadlines kept here, so
-- a restarted service (or another instance on the same database) resumes where it stood.
-- Times are milliseconds since the Unix epoch: a question's lateness is decided to the
-- millisecond, not to the second.
CREATE TABLE versus_matches (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL,
  subject_id INTEGER NOT NULL REFERENCES subjects (id),
  topic_id INTEGER REFERENCES topics (id),
  total_questions INTEGER NOT NULL,
  question_time_limit_sec INTEGER NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('lobby', 'in_progress', 'round_review', 'finished')),
  current_question_index INTEGER NOT NULL DEFAULT 0,
  -- When the stage in play ends; NULL in the lobby and once finished.
  stage_ends_ms BIGINT,
  created_by INTEGER REFERENCES users (id) ON DELETE SET NULL,
  created_at BIGINT NOT NULL
);
CREATE INDEX versus_matches_due ON versus_matches (status, stage_ends_ms);

-- The questions drawn for a match, from the bank only. The pool shrinks as correct answers
-- take their share; `correct_answers` numbers them in the order they arrived.
CREATE TABLE versus_questions (
  id INTEGER PRIMARY KEY,
  match_id INTEGER NOT NULL REFERENCES versus_matches (id) ON DELETE CASCADE,
  order_index INTEGER NOT NULL,
  card_id INTEGER NOT NULL REFERENCES cards (id),
  difficulty INTEGER NOT NULL,
  max_points_pool INTEGER NOT NULL,
  remaining_points_pool INTEGER NOT NULL,
  correct_answers INTEGER NOT NULL DEFAULT 0,
  opened_at_ms BIGINT,
  closes_at_ms BIGINT,
  UNIQUE (match_id, order_index)
);

CREATE TABLE versus_participants (
  match_id INTEGER NOT NULL REFERENCES versus_matches (id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  display_name TEXT NOT NULL,
  total_score INTEGER NOT NULL DEFAULT 0,
  correct_count INTEGER NOT NULL DEFAULT 0,
  wrong_count INTEGER NOT NULL DEFAULT 0,
  joined_at_ms BIGINT NOT NULL,
  PRIMARY KEY (match_id, user_id)
) WITHOUT ROWID;
CREATE INDEX versus_participants_score ON versus_participants (match_id, total_score);

-- One answer per participant and question; `elapsed_ms` is the service's own measure,
-- `response_time_ms` only what the client reported (bounded).
CREATE TABLE versus_answers (
  question_id INTEGER NOT NULL REFERENCES versus_questions (id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  option_id INTEGER NOT NULL REFERENCES card_options (id),
  is_correct INTEGER NOT NULL,
  answer_order INTEGER,
  points_awarded INTEGER NOT NULL,
  elapsed_ms INTEGER NOT NULL,
  response_time_ms INTEGER NOT NULL,
  answered_at_ms BIGINT NOT NULL,
  PRIMARY KEY (question_id, user_id)
) WITHOUT ROWID;
