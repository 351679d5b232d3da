// The scale-out backend: a PostgreSQL server shared by every service instance.
//
// Connections are pooled (a fixed number; callers wait for a free one) and each keeps its
// statements prepared. Every transaction is SERIALIZABLE, so the read-then-write steps the
// repositories make behave as they do on SQLite's single writer; when PostgreSQL gives up a
// transaction for a conflict, it is run again from the start a bounded number of times.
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
