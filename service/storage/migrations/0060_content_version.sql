-- The version of the bank's shared content (subjects, topics, cards and their options). Whatever
-- changes that content in place (a seed) raises it in the same transaction, so every instance
-- that keeps the content in memory sees the change at its next read of this one row.
CREATE TABLE content_versions (
  name TEXT PRIMARY KEY,
  version INTEGER NOT NULL
);
INSERT INTO content_versions (name, version) VALUES ('bank', 0);
