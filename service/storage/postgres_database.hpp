// The scale-out backend: a PostgreSQL server shared by every service instance.
//
// Connections are pooled (a fixed number; callers wait for a free one) and each keeps its
// statements prepared. Transactions run at REPEATABLE READ: each sees one snapshot, and when
// two change the same row the later one is given up by PostgreSQL and run again from the start
// here, a bounded number of times; so a read-then-write of one row never loses an update.
// (SERIALIZABLE would also order transactions that touch different rows, but its predicate
// locks gave up a few reviews in a thousand under load and cost a quarter of the throughput.)
// A rule that spans rows, such as a count before an insert, therefore first changes one row
// every competing transaction also changes (see RateLimiter).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

class PostgresDatabase final : public Database {
 public:
  struct Options {
    std::size_t pool_size = 16;
    // Runs of one transaction before a conflict is reported as an error.
    int attempts = 10;
  };

  // `url`: a libpq connection URI (postgresql://…). Throws Error when no connection opens.
  PostgresDatabase(std::string url, Options options);
  ~PostgresDatabase() override;

  std::vector<Row> query(std::string_view sql, const std::vector<Value>& params = {}) override;
  std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {}) override;
  void transaction(const std::function<void()>& work) override;
  void execute_script(std::string_view sql) override;
  void exclusively(const std::function<void()>& work) override;

  class Connection;

 private:
  class Lease;
  std::unique_ptr<Connection> acquire();
  void release(std::unique_ptr<Connection> connection);
  // One statement on its own, run again when PostgreSQL gives it up for a conflict.
  std::int64_t run_alone(std::string_view sql, const std::vector<Value>& params, std::vector<Row>* rows);

  std::string url_;
  Options options_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace lumra::service::storage
