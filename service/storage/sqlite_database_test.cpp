/*
 * Tests SqliteDatabase on a real file in a temporary directory, with the embedded migrations
 * applied before each test. They check that a failed migration leaves neither its table nor its
 * version row, that the file is owner-only, in WAL mode and with foreign keys on, and that logged
 * writes reach the database file.
 */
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
  // Members initialise in declaration order, so `path` is already set when `db` opens it.
  SqliteDatabase db{path};

  void SetUp() override { apply_migrations(db, embedded_migrations(), clock); }
};

TEST_F(SqliteDatabaseTest, AFailingMigrationLeavesNothingBehind) {
  // The CREATE TABLE succeeds before the invalid statement fails, so the checks below show the
  // created table was rolled back too.
  std::vector<Migration> broken{{500, "half", "CREATE TABLE half (id INTEGER); THIS IS NOT SQL;"}};
  EXPECT_THROW(apply_migrations(db, broken, clock), Error);
  EXPECT_TRUE(db.query("SELECT name FROM sqlite_master WHERE name = 'half'").empty());
  EXPECT_TRUE(db.query("SELECT version FROM schema_migrations WHERE version = 500").empty());
}

TEST_F(SqliteDatabaseTest, FileIsOwnerOnlyAndInWalMode) {
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Masking keeps only the permission bits, dropping the file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(db.query_one("PRAGMA journal_mode")->text(0), "wal");
  EXPECT_EQ(db.query_one("PRAGMA foreign_keys")->integer(0), 1);
}

// Commits no longer checkpoint themselves; the log must still reach the database file.
TEST_F(SqliteDatabaseTest, TheLogIsCopiedIntoTheDatabaseFile) {
  db.execute_script("CREATE TABLE notes (body TEXT NOT NULL)");
  const auto before = std::filesystem::file_size(path);
  const std::string body(4000, 'x');
  // 1500 rows of 4000 bytes put about 6 MB through the log; at least 4 MB must reach the file.
  for (int i = 0; i < 1500; ++i) db.execute("INSERT INTO notes (body) VALUES (?)", {body});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The copy into the file need not be finished when the inserts return, so the size is polled
  // every 20 ms for up to 20 seconds.
  while (std::filesystem::file_size(path) < before + 4'000'000 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(std::filesystem::file_size(path), before + 4'000'000);
  EXPECT_EQ(db.query_one("SELECT COUNT(*) FROM notes")->integer(0), 1500);
}

}  // namespace
}  // namespace lumra::service::storage
