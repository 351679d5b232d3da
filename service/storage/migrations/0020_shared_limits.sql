-- What slows down password guessing and registration floods, kept where every instance of the
-- service sees it. Rows idle past their window are removed by the hourly sweep.

-- Failed sign-ins per e-mail+address pair, per address and per e-mail. `in_flight` counts
-- password checks under way; it lapses at `in_flight_until_ms`, so an instance that died in
-- the middle of a check does not hold the place forever.
CREATE TABLE sign_in_counts (
  scope TEXT NOT NULL CHECK (scope IN ('pair', 'address', 'email')),
  key TEXT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0,
  last_failure_ms BIGINT NOT NULL DEFAULT 0,
  in_flight INTEGER NOT NULL DEFAULT 0,
  in_flight_until_ms BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (scope, key)
);

-- Addresses an e-mail has signed in from (the few most recent).
CREATE TABLE known_sign_in_addresses (
  email TEXT NOT NULL,
  address TEXT NOT NULL,
  seen_ms BIGINT NOT NULL,
  PRIMARY KEY (email, address)
);

-- Events counted in a sliding window (registrations per address). Admitting one first touches
-- the key's row in rate_keys, so two admissions of one key never count the same window.
CREATE TABLE rate_keys (
  scope TEXT NOT NULL,
  key TEXT NOT NULL,
  touched_ms BIGINT NOT NULL,
  PRIMARY KEY (scope, key)
);

CREATE TABLE rate_events (
  id INTEGER PRIMARY KEY,
  scope TEXT NOT NULL,
  key TEXT NOT NULL,
  at_ms BIGINT NOT NULL
);
CREATE INDEX rate_events_key ON rate_events (scope, key, at_ms);

-- Background work that must run once across instances: who holds it, and until when.
CREATE TABLE background_leases (
  name TEXT PRIMARY KEY,
  holder TEXT NOT NULL,
  until_s BIGINT NOT NULL
);
