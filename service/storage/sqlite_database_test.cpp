#include "service/storage/sqlite_database.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace lumra::service::storage
