#include "service/storage/sqlite_database.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "service/storage/migrations.hpp"
#include "service/storage/refresh_token_repository.hpp"
#include "service/storage/user_repository.hpp"
#include "service/testing/manual_clock.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service::storage {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ManualClock clock;
  std::string path = (dir.path() / "lumra.db").string();
  SqliteDatabase db{path};

  void SetUp() override { apply_migrations(db, embedded_migrations(), clock); }
};

TEST_F(SqliteDatabaseTest, MigrationsApplyOnceAndAreRecorded) {
  EXPECT_EQ(apply_migrations(db, embedded_migrations(), clock), 0);
  auto row = db.query_one("SELECT COUNT(*) FROM schema_migrations");
  EXPECT_EQ(row->integer(0), static_cast<std::int64_t>(embedded_migrations().size()));

  SqliteDatabase reopened(path);
  EXPECT_EQ(apply_migrations(reopened, embedded_migrations(), clock), 0);
  std::vector<Migration> more = embedded_migrations();
  more.push_back({9999, "extra", "CREATE TABLE extra (id INTEGER PRIMARY KEY);"});
  EXPECT_EQ(apply_migrations(reopened, more, clock), 1);
}

TEST_F(SqliteDatabaseTest, AFailingMigrationLeavesNothingBehind) {
  std::vector<Migration> broken{{500, "half", "CREATE TABLE half (id INTEGER); THIS IS NOT SQL;"}};
  EXPECT_THROW(apply_migrations(db, broken, clock), Error);
  EXPECT_TRUE(db.query("SELECT name FROM sqlite_master WHERE name = 'half'").empty());
  EXPECT_TRUE(db.query("SELECT version FROM schema_migrations WHERE version = 500").empty());
}

TEST_F(SqliteDatabaseTest, FileIsOwnerOnlyAndInWalMode) {
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(db.query_one("PRAGMA journal_mode")->text(0), "wal");
  EXPECT_EQ(db.query_one("PRAGMA foreign_keys")->integer(0), 1);
}

TEST_F(SqliteDatabaseTest, TransactionRollsBackWhenWorkThrows) {
  UserRepository users(db);
  EXPECT_THROW(db.transaction([&] {
                 users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
                 throw std::runtime_error("berhenti");
               }),
               std::runtime_error);
  EXPECT_FALSE(users.find_by_email("ani@example.com"));
}

TEST_F(SqliteDatabaseTest, DuplicateEmailIsAConstraintError) {
  UserRepository users(db);
  users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  EXPECT_THROW(users.create({"Ani 2", "ani@example.com", std::nullopt, std::nullopt}, 2), ConstraintError);
}

TEST_F(SqliteDatabaseTest, RemovingAUserRemovesItsSessions) {
  UserRepository users(db);
  RefreshTokenRepository tokens(db);
  auto user = users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  tokens.insert(user.id, "family", "digest", 1, 100);
  users.remove(user.id);
  EXPECT_FALSE(tokens.find_by_hash("digest"));
}

TEST_F(SqliteDatabaseTest, SqlMetacharactersAreStoredAsData) {
  UserRepository users(db);
  const std::string name = "Robert'); DROP TABLE users; --";
  const std::string email = "x'or'1'='1@example.com";
  auto created = users.create({name, email, std::string("\" OR 1=1 --"), std::nullopt}, 1);
  auto found = users.find_by_email(email);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, created.id);
  EXPECT_EQ(found->name, name);
  EXPECT_EQ(*found->password_hash, "\" OR 1=1 --");
  EXPECT_FALSE(users.find_by_email("' OR '1'='1"));
  EXPECT_EQ(db.query_one("SELECT COUNT(*) FROM users")->integer(0), 1);
}

TEST_F(SqliteDatabaseTest, ConcurrentWritersAllSucceed) {
  UserRepository users(db);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        db.transaction([&] {
          users.create({"U", "u" + std::to_string(t) + "-" + std::to_string(i) + "@example.com", std::nullopt,
                        std::nullopt},
                       1);
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(db.query_one("SELECT COUNT(*) FROM users")->integer(0), 100);
}

// Writers that meet in one batch: each failing one takes back its own rows, and only its own,
// and its caller (not the thread that wrote the batch) gets the error.
TEST_F(SqliteDatabaseTest, AFailingWriteInABatchRollsBackOnlyItself) {
  UserRepository users(db);
  constexpr int kThreads = 8, kWrites = 40;
  std::atomic<int> refused{0}, wrong_error{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        const bool fails = (t + i) % 3 == 0;
        try {
          db.transaction([&] {
            users.create({"U", "u" + name + "@example.com", std::nullopt, std::nullopt}, 1);
            users.create({"V", "v" + name + "@example.com", std::nullopt, std::nullopt}, 1);
            if (fails) throw std::runtime_error(name);
          });
        } catch (const std::runtime_error& error) {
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
      expected_failures += fails;
      EXPECT_EQ(users.find_by_email("u" + name + "@example.com").has_value(), !fails) << name;
      EXPECT_EQ(users.find_by_email("v" + name + "@example.com").has_value(), !fails) << name;
    }
  }
  EXPECT_EQ(refused.load(), expected_failures);
}

TEST_F(SqliteDatabaseTest, AConstraintErrorInsideABatchIsTheWritersOwn) {
  UserRepository users(db);
  users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1);
  std::atomic<int> constraint_errors{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      try {
        db.transaction([&] {
          users.create({"U", "w" + std::to_string(t) + "@example.com", std::nullopt, std::nullopt}, 1);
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
    EXPECT_EQ(users.find_by_email("w" + std::to_string(t) + "@example.com").has_value(), t % 2 == 1) << t;
  }
}

// Commits no longer checkpoint themselves; the log must still reach the database file.
TEST_F(SqliteDatabaseTest, TheLogIsCopiedIntoTheDatabaseFile) {
  db.execute_script("CREATE TABLE notes (body TEXT NOT NULL)");
  const auto before = std::filesystem::file_size(path);
  const std::string body(4000, 'x');
  for (int i = 0; i < 1500; ++i) db.execute("INSERT INTO notes (body) VALUES (?)", {body});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::file_size(path) < before + 4'000'000 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(std::filesystem::file_size(path), before + 4'000'000);
  EXPECT_EQ(db.query_one("SELECT COUNT(*) FROM notes")->integer(0), 1500);
}

TEST_F(SqliteDatabaseTest, NestedTransactionsJoinTheOuterOne) {
  UserRepository users(db);
  EXPECT_THROW(db.transaction([&] {
                 db.transaction([&] { users.create({"Ani", "ani@example.com", std::nullopt, std::nullopt}, 1); });
                 throw std::runtime_error("berhenti");
               }),
               std::runtime_error);
  EXPECT_FALSE(users.find_by_email("ani@example.com"));
}

}  // namespace
}  // namespace lumra::service::storage
