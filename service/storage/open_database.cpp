/*
 * Chooses and opens the storage backend from a location string, and makes PostgreSQL URLs fit to
 * show.
 */
#include "service/storage/open_database.hpp"

#include "service/storage/postgres_database.hpp"
#include "service/storage/sqlite_database.hpp"

namespace lumra::service::storage {

bool is_postgres_url(const std::string& location) {
  // rfind with position 0 only matches at the start, so this is a prefix test.
  return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string printable_location(const std::string& location) {
  if (!is_postgres_url(location)) return location;
  const auto scheme_end = location.find("://") + 3;
  const auto path_start = location.find_first_of("/?", scheme_end);
  const auto authority = location.substr(scheme_end, path_start - scheme_end);
  const auto at = authority.rfind('@');
  if (at == std::string::npos) return location;
  return location.substr(0, scheme_end) + authority.substr(at + 1) +
         (path_start == std::string::npos ? "" : location.substr(path_start));
}

std::unique_ptr<Database> open_database(const std::string& location, const DatabaseOptions& options) {
  if (is_postgres_url(location)) {
    PostgresDatabase::Options postgres;
    // Only the pool size carries over; the other PostgreSQL options keep their defaults.
    postgres.pool_size = options.pool_size;
    return std::make_unique<PostgresDatabase>(location, postgres);
  }
  return std::make_unique<SqliteDatabase>(location);
}

}  // namespace lumra::service::storage
