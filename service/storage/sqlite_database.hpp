// The embedded backend: one SQLite file in WAL mode, foreign keys enforced, a busy timeout
// instead of immediate "database is locked". Connections are pooled; each keeps its
// prepared statements so hot queries are compiled once per connection.
//
// Writes are group-committed: transactions that arrive while one is being written queue up,
// and the next thread in line runs all of them in one SQLite transaction, each inside its own
// savepoint, so one failing rolls back only itself. A commit costs far more than the few
// statements of a typical write, and this way many share one.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/database.hpp"
#include "service/storage/wal_checkpointer.hpp"

namespace lumra::service::storage {

class SqliteDatabase final : public Database {
 public:
  // Creates the file owner-only (0600) if it does not exist yet. Throws Error on failure.
  explicit SqliteDatabase(std::string path);
  ~SqliteDatabase() override;

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params = {}) override;
  std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {}) override;
  void transaction(const std::function<void()>& work) override;
  void execute_script(std::string_view sql) override;
  void exclusively(const std::function<void()>& work) override;

  class Connection;

 private:
  class Lease;
  struct QueuedWork;
  std::unique_ptr<Connection> open_connection();
  // Runs one statement; a writing one outside a transaction goes through the write queue.
  void run_statement(std::string_view sql, const std::function<void(Connection&)>& step);
  void write_batch(const std::vector<QueuedWork*>& batch);
  std::unique_ptr<Connection> acquire();
  void release(std::unique_ptr<Connection> connection);

  std::string path_;
  // Declared before the connections so it outlives them: their commits call into it.
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;

  std::mutex write_mutex_;
  std::deque<QueuedWork*> write_queue_;
  bool writing_ = false;
};

}  // namespace lumra::service::storage
