// Picks the backend from the database setting: a `postgresql://` (or `postgres://`) URL is a
// PostgreSQL server, anything else the path of a SQLite file.
#pragma once

#include <memory>
#include <string>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

struct DatabaseOptions {
  std::size_t pool_size = 16;  // PostgreSQL connections per instance
};

bool is_postgres_url(const std::string& location);

// The location as it may be shown or logged: a URL loses its user and password part.
std::string printable_location(const std::string& location);

// Throws Error when the database cannot be opened.
std::unique_ptr<Database> open_database(const std::string& location, const DatabaseOptions& options);

}  // namespace lumra::service::storage
