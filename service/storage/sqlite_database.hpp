// The embedded backend: one SQLite file in WAL mode, foreign keys enforced, a busy timeout
// instead of immediate "database is locked". Connections are pooled; each keeps its
// prepared statements so hot queries are compiled once per connection.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/storage/database.hpp"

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

  class Connection;

 private:
  class Lease;
  std::unique_ptr<Connection> open_connection();
  std::unique_ptr<Connection> acquire();
  void release(std::unique_ptr<Connection> connection);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace lumra::service::storage
