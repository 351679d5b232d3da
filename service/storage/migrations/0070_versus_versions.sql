-- Every change a participant can see (a join, a scored answer, a stage moving on) counts the
-- match's version up in the same transaction, so every instance can tell whether what it built
-- for the match still holds by reading this one number.
ALTER TABLE versus_matches ADD COLUMN version INTEGER NOT NULL DEFAULT 0;
