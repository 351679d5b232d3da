/*
 * Creates a randomly named database on the run's PostgreSQL server and drops it when the object
 * goes. The server's socket folder is read from the file named by LUMRA_TEST_POSTGRES_STATE. Each
 * administrative statement opens its own connection to the maintenance database, runs once and
 * closes it.
 */
#include "service/testing/postgres_test_database.hpp"

#include <libpq-fe.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace lumra::service::testing {

namespace {

void run_admin(const std::string& socket_dir, const std::string& sql) {
  PGconn* conn = PQconnectdb(PostgresTestDatabase::admin_url(socket_dir).c_str());
  // Error text is copied before PQfinish frees it, so the connection is closed on every path
  // before anything is thrown.
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PGresult* result = PQexec(conn, sql.c_str());
    const auto status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = PQresultErrorMessage(result);
    PQclear(result);
  }
  PQfinish(conn);
  if (!error.empty()) throw std::runtime_error("PostgreSQL test server: " + error);
}

std::string random_name() {
  // Eight random bytes become sixteen lower-case hex digits after "test_", a name that needs no
  // quoting in SQL and makes clashes between parallel tests unlikely.
  unsigned char bytes[8];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  static const char* hex = "0123456789abcdef";
  std::string name = "test_";
  for (unsigned char b : bytes) {
    name += hex[b >> 4];
    name += hex[b & 15];
  }
  return name;
}

}  // namespace

bool postgres_backend_requested() {
  const char* backend = std::getenv("LUMRA_TEST_BACKEND");
  return backend && std::string(backend) == "postgresql";
}

std::optional<std::string> postgres_socket_dir() {
  const char* state = std::getenv("LUMRA_TEST_POSTGRES_STATE");
  if (!state) return std::nullopt;
  std::ifstream in(state);
  std::string dir;
  // An empty first line counts as no server.
  if (!std::getline(in, dir) || dir.empty()) return std::nullopt;
  return dir;
}

std::string PostgresTestDatabase::admin_url(const std::string& socket_dir) {
  return "postgresql:///postgres?host=" + socket_dir + "&user=lumra";
}

PostgresTestDatabase::PostgresTestDatabase() {
  auto dir = postgres_socket_dir();
  if (!dir) throw std::runtime_error("no PostgreSQL server was started for this test run");
  socket_dir_ = *dir;
  name_ = random_name();
  run_admin(socket_dir_, "CREATE DATABASE " + name_);
  url_ = "postgresql:///" + name_ + "?host=" + socket_dir_ + "&user=lumra";
}

void PostgresTestDatabase::end_sessions() {
  run_admin(socket_dir_, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name_ + "'");
}

PostgresTestDatabase::~PostgresTestDatabase() {
  try {
    // FORCE ends any sessions still open, so the drop can succeed. Failures are swallowed because
    // a throwing destructor would end the program.
    run_admin(socket_dir_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {  // the server goes away with the run anyway
  }
}

}  // namespace lumra::service::testing
