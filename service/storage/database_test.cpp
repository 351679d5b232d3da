// The behaviour every storage backend must share, run against each: SQLite in a temporary
// folder, and PostgreSQL when the test run started a server for it.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "service/auth/rate_limiter.hpp"
#include "service/storage/background_lease.hpp"
#include "service/storage/migrations.hpp"
#include "service/storage/open_database.hpp"
#include "service/storage/refresh_token_repository.hpp"
#include "service/storage/user_repository.hpp"
#include "service/testing/manual_clock.hpp"
#include "service/testing/postgres_test_database.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service::storage {
namespace {

enum class Backend { sqlite, postgresql };

// Each test gets a freshly migrated database on one backend: a file in its own temporary folder
// for SQLite, or a database on the test server for PostgreSQL.
class DatabaseTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::postgresql) {
      // GTEST_SKIP in SetUp skips the test body, so PostgreSQL cases are reported as skipped
      // wherever no server socket folder is found.
      if (!testing::postgres_socket_dir()) GTEST_SKIP() << "PostgreSQL is not installed; tools/install-deps.sh installs it";
      postgres = std::make_unique<testing::PostgresTestDatabase>();
      location = postgres->url();
    } else {
      location = (dir.path() / "lumra.db").string();
    }
    database = open_database(location, {});
    // Migrations run here so every test starts on the full schema; the manual clock supplies
    // applied_at.
    apply_migrations(db(), embedded_migrations(), clock);
  }
  void TearDown() override { database.reset(); }

  Database& db() { return *database; }

  testing::TempDir dir;
  testing::ManualClock clock;
  std::unique_ptr<testing::PostgresTestDatabase> postgres;
  std::string location;
  // Declared after dir and postgres, so it is destroyed before the folder and the server database
  // it points into.
  std::unique_ptr<Database> database;
};

// The generator gives each test a readable suffix, sqlite or postgresql, instead of a parameter
// index.
INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, ::testing::Values(Backend::sqlite, Backend::postgresql),
                         [](const auto& info) { return info.param == Backend::sqlite ? "sqlite" : "postgresql"; });

TEST_P(DatabaseTest, MigrationsApplyOnceAndAreRecorded) {
  // SetUp already applied every embedded migration, so a second run finds nothing to do and
  // returns 0.
  EXPECT_EQ(apply_migrations(db(), embedded_migrations(), clock), 0);
  auto row = db().query_one("SELECT COUNT(*) FROM schema_migrations");
  EXPECT_EQ(row->integer(0), static_cast<std::int64_t>(embedded_migrations().size()));

  // A second connection to the same location still sees the recorded versions: the record lives in
  // the database, not in the Database object.
  auto reopened = open_database(location, {});
  EXPECT_EQ(apply_migrations(*reopened, embedded_migrations(), clock), 0);
  std::vector<Migration> more = embedded_migrations();
  more.push_back({9999, "extra", "CREATE TABLE extra (id INTEGER PRIMARY KEY, note TEXT);"});
  // Only the migration absent from schema_migrations runs, so the count is 1.
  EXPECT_EQ(apply_migrations(*reopened, more, clock), 1);
  // The automatic id of SQLite's spelling works on every backend.
  auto first = reopened->query_one("INSERT INTO extra (note) VALUES (?) RETURNING id", {std::string("a")});
  auto second = reopened->query_one("INSERT INTO extra (note) VALUES (?) RETURNING id", {std::string("b")});
  // Ids come from the database, so the later insert must get the larger id.
  EXPECT_GT(second->integer(0), first->integer(0));
}

TEST_P(DatabaseTest, TransactionRollsBackWhenWorkThrows) {
  UserRepository users(db());
  EXPECT_THROW(db().transaction([&] {
                 users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
                 throw std::runtime_error("berhenti");
               }),
               std::runtime_error);
  // The row created before the throw must be gone after the rollback.
  EXPECT_FALSE(users.find_by_email("ani@example.com"));
}

TEST_P(DatabaseTest, DuplicateEmailIsAConstraintError) {
  UserRepository users(db());
  users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  // The repeated email must surface as ConstraintError, not a plain Error, on both backends.
  EXPECT_THROW(users.create({"Ani 2", "ani@example.com", std::nullopt, std::nullopt}, 2), ConstraintError);
}

TEST_P(DatabaseTest, RemovingAUserRemovesItsSessions) {
  UserRepository users(db());
  RefreshTokenRepository tokens(db());
  auto user = users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  tokens.insert(user.id, "family", "digest", 1, 100);
  users.remove(user.id);
  // Removing the user must take its refresh tokens with it, so the lookup by hash finds nothing.
  EXPECT_FALSE(tokens.find_by_hash("digest"));
}

TEST_P(DatabaseTest, SqlMetacharactersAreStoredAsData) {
  UserRepository users(db());
  // Each string would change the statement if pasted into SQL text; as bound parameters they
  // round-trip unchanged and the table keeps exactly one row.
  const std::string name = "Robert'); DROP TABLE users; --";
  const std::string email = "x'or'1'='1@example.com";
  auto created = users.create({name, email, std::string("\" OR 1=1 --"), std::nullopt}, 1);
  auto found = users.find_by_email(email);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, created.id);
  EXPECT_EQ(found->name, name);
  EXPECT_EQ(*found->password_hash, "\" OR 1=1 --");
  EXPECT_FALSE(users.find_by_email("' OR '1'='1"));
  EXPECT_EQ(db().query_one("SELECT COUNT(*) FROM users")->integer(0), 1);
}

TEST_P(DatabaseTest, ConcurrentWritersAllSucceed) {
  UserRepository users(db());
  std::vector<std::thread> threads;
  // 4 threads × 25 transactions, each with a distinct email, give 100 users; none may be lost to
  // lock contention.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        db().transaction([&] {
          users.create({"U", "u" + std::to_string(t) + "-" + std::to_string(i) + "@example.com", std::nullopt,
                        std::nullopt},
                       1);
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(db().query_one("SELECT COUNT(*) FROM users")->integer(0), 100);
}

// Writers that meet in one batch: each failing one takes back its own rows, and only its own,
// and its caller (not the thread that wrote the batch) gets the error.
TEST_P(DatabaseTest, AFailingWriteInABatchRollsBackOnlyItself) {
  UserRepository users(db());
  constexpr int kThreads = 8, kWrites = 40;
  std::atomic<int> refused{0}, wrong_error{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        // About a third of the pairs fail; for example t = 1, i = 2 gives 3 % 3 == 0 and throws,
        // while t = 1, i = 0 commits.
        const bool fails = (t + i) % 3 == 0;
        try {
          db().transaction([&] {
            users.create({"U", "u" + name + "@example.com", std::nullopt, std::nullopt}, 1);
            users.create({"V", "v" + name + "@example.com", std::nullopt, std::nullopt}, 1);
            if (fails) throw std::runtime_error(name);
          });
        } catch (const std::runtime_error& error) {
          // The message must be this call's own name; another writer's error reaching this thread
          // counts as wrong.
          if (!fails || error.what() != name) ++wrong_error;
          ++refused;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong_error.load(), 0);
  int expected_failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string name = std::to_string(t) + "-" + std::to_string(i);
      const bool fails = (t + i) % 3 == 0;
      // The bool adds 0 or 1, recounting the failures exactly as the threads chose them.
      expected_failures += fails;
      // Both rows of a pair are present or both absent: a failed transaction keeps neither of its
      // two inserts.
      EXPECT_EQ(users.find_by_email("u" + name + "@example.com").has_value(), !fails) << name;
      EXPECT_EQ(users.find_by_email("v" + name + "@example.com").has_value(), !fails) << name;
    }
  }
  EXPECT_EQ(refused.load(), expected_failures);
}

TEST_P(DatabaseTest, AConstraintErrorInsideABatchIsTheWritersOwn) {
  UserRepository users(db());
  users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  std::atomic<int> constraint_errors{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      try {
        db().transaction([&] {
          users.create({"U", "w" + std::to_string(t) + "@example.com", std::nullopt, std::nullopt}, 1);
          // Threads 0, 2 and 4 repeat the existing email, giving exactly three constraint errors,
          // and their own first insert must be rolled back as well.
          if (t % 2 == 0) users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
        });
      } catch (const ConstraintError&) {
        ++constraint_errors;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(constraint_errors.load(), 3);
  for (int t = 0; t < 6; ++t) {
    // Only the odd threads, which never hit the rule, keep their row.
    EXPECT_EQ(users.find_by_email("w" + std::to_string(t) + "@example.com").has_value(), t % 2 == 1) << t;
  }
}

TEST_P(DatabaseTest, NestedTransactionsJoinTheOuterOne) {
  UserRepository users(db());
  EXPECT_THROW(db().transaction([&] {
                 // The inner call joins the outer transaction instead of committing on its own, so
                 // the outer throw removes this row too.
                 db().transaction([&] { users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1); });
                 throw std::runtime_error("berhenti");
               }),
               std::runtime_error);
  EXPECT_FALSE(users.find_by_email("ani@example.com"));
}

// A transaction that reads a value and writes it back changed must never lose a parallel one's
// change: SQLite writes one batch at a time; PostgreSQL runs a transaction again on a conflict.
TEST_P(DatabaseTest, ReadThenWriteTransactionsNeverLoseAnUpdate) {
  db().execute_script("CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  db().execute("INSERT INTO counters (name, value) VALUES (?, 0)", {std::string("reviews")});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i) {
        db().transaction([&] {
          // Reading and then writing back value + 1 loses increments unless concurrent
          // transactions are serialized or retried; a lost update would leave fewer than 100.
          auto value = db().query_one("SELECT value FROM counters WHERE name = ?", {std::string("reviews")})->integer(0);
          db().execute("UPDATE counters SET value = ? WHERE name = ?", {value + 1, std::string("reviews")});
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads × 25 increments from 0 must end at exactly 100.
  EXPECT_EQ(db().query_one("SELECT value FROM counters")->integer(0), 100);
}

// A count before an insert spans rows; parallel admissions of one key must still never pass
// the limit together (each touches the key's own row first).
TEST_P(DatabaseTest, ParallelAdmissionsNeverPassALimitTogether) {
  // At most 3 admissions per hour for one key; eight parallel calls for the same address must
  // admit exactly three.
  auth::RateLimiter limiter(db(), "registrations", 3, std::chrono::hours(1), clock);
  std::atomic<int> admitted{0};
  std::vector<std::thread> threads;
  // Each admission adds the bool as 1, so the atomic counts admissions.
  for (int t = 0; t < 8; ++t) threads.emplace_back([&] { admitted += limiter.admit("203.0.113.5"); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(admitted.load(), 3);
}

TEST_P(DatabaseTest, ValuesReadBackAsTheyWereWritten) {
  // 2^62 checks that 64-bit integers survive the round trip on both backends.
  const std::int64_t big = std::int64_t{1} << 62;
  // On the empty users table COUNT gives 0 and SUM gives NULL, which COALESCE turns into 0; the
  // comparisons must read back as the integers 1 and 0.
  auto row = db().query_one("SELECT ?, ?, ?, '?', 1 = 1, 1 = 2, COUNT(*), COALESCE(SUM(id), 0) FROM users",
                            {big, std::string("teks 'kutip' ?"), nullptr});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->integer(0), big);
  EXPECT_EQ(row->text(1), "teks 'kutip' ?");
  EXPECT_TRUE(row->is_null(2));
  EXPECT_EQ(row->text(3), "?");  // a question mark inside a literal is not a placeholder
  EXPECT_EQ(row->integer(4), 1);
  EXPECT_EQ(row->integer(5), 0);
  EXPECT_EQ(row->integer(6), 0);
  EXPECT_EQ(row->integer(7), 0);
}

// Two instances starting together on one database take turns at their start-up work.
TEST_P(DatabaseTest, ExclusiveWorkOfTwoInstancesTakesTurns) {
  // A second connection to the same location, as another instance would open.
  auto other = open_database(location, {});
  std::atomic<int> inside{0}, overlaps{0};
  auto work = [&](Database& instance) {
    for (int i = 0; i < 5; ++i) {
      instance.exclusively([&] {
        // fetch_add returns the count before this entry, so anything but 0 means the other
        // instance is inside as well; the 5 ms sleep widens the window in which an overlap would
        // be seen.
        if (inside.fetch_add(1) != 0) ++overlaps;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --inside;
      });
    }
  };
  std::thread a([&] { work(db()); });
  std::thread b([&] { work(*other); });
  a.join();
  b.join();
  EXPECT_EQ(overlaps.load(), 0);
}

// The hourly sweep of several instances runs on one of them per period.
TEST_P(DatabaseTest, ABackgroundLeaseHasOneHolderUntilItRunsOut) {
  auto other = open_database(location, {});
  // Same lease name, different holders, through separate connections as two instances would use.
  BackgroundLease mine(db(), "sweep", "instance-a"), theirs(*other, "sweep", "instance-b");
  const auto period = std::chrono::seconds(3300);
  // Held from 1000 to 4300; the renewal at 2000 moves the end to 5300, so theirs fails at 5299,
  // succeeds at exactly 5300 (until_s <= now), and mine then fails at 5301.
  EXPECT_TRUE(mine.claim(1000, period));
  EXPECT_FALSE(theirs.claim(1001, period));
  EXPECT_TRUE(mine.claim(2000, period)) << "the holder may renew";
  EXPECT_FALSE(theirs.claim(5299, period));
  EXPECT_TRUE(theirs.claim(5300, period)) << "a lease run out is free";
  EXPECT_FALSE(mine.claim(5301, period));
  // Two instances reaching for a free lease at the same moment: one gets it.
  std::atomic<int> holders{0};
  // At 9000 the lease theirs took ran out at 8600, so both may claim it; the transaction lets only
  // one update match.
  std::thread a([&] { holders += mine.claim(9000, period); });
  std::thread b([&] { holders += theirs.claim(9000, period); });
  a.join();
  b.join();
  EXPECT_EQ(holders.load(), 1);
}

TEST_P(DatabaseTest, ALostServerConnectionIsReplaced) {
  if (GetParam() != Backend::postgresql) GTEST_SKIP() << "a database file has no connection to lose";
  EXPECT_EQ(db().query_one("SELECT 1")->integer(0), 1);
  // Ends the server sessions, leaving the pooled connection dead.
  postgres->end_sessions();
  // The call that meets the dead connection fails (and is answered 503 by the service); the
  // connection is not given out again.
  try {
    // This call may fail; the error is swallowed because only the calls after it are checked.
    db().query("SELECT 1");
  } catch (const Error&) {
  }
  // A fresh connection replaces the dead one, so later queries and writes succeed.
  EXPECT_EQ(db().query_one("SELECT 2")->integer(0), 2);
  UserRepository users(db());
  users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  EXPECT_TRUE(users.find_by_email("ani@example.com"));
}

}  // namespace
}  // namespace lumra::service::storage
