// Databases on the PostgreSQL server the test run started (service/testing/postgres_cluster.sh):
// each test gets a fresh one, dropped when it ends, so tests never see each other's rows.
#pragma once

#include <optional>
#include <string>

namespace lumra::service::testing {

// Whether the suites of this process run the service on PostgreSQL (LUMRA_TEST_BACKEND).
bool postgres_backend_requested();

// The socket folder of the run's server; nothing when no server was started (not installed).
std::optional<std::string> postgres_socket_dir();

class PostgresTestDatabase {
 public:
  // Throws std::runtime_error when there is no server to create it on.
  PostgresTestDatabase();
  ~PostgresTestDatabase();
  PostgresTestDatabase(const PostgresTestDatabase&) = delete;
  PostgresTestDatabase& operator=(const PostgresTestDatabase&) = delete;

  const std::string& url() const { return url_; }
  const std::string& name() const { return name_; }
  // Ends every session connected to this database, as a server restart would.
  void end_sessions();
  // A URL of the server's maintenance database, for statements about databases themselves.
  static std::string admin_url(const std::string& socket_dir);

 private:
  std::string socket_dir_;
  std::string name_;
  std::string url_;
};

}  // namespace lumra::service::testing
