// The two places where PostgreSQL reads our SQL differently from SQLite. Repositories and
// migrations are written once, in the subset both understand plus SQLite's spelling of an
// automatic id; the PostgreSQL backend passes every text through here before sending it.
#pragma once

#include <string>
#include <string_view>

namespace lumra::service::storage {

// `?` placeholders become `$1`, `$2`, …; question marks inside quoted literals, quoted names
// and comments stay as they are.
std::string numbered_placeholders(std::string_view sql);

// Schema text: SQLite's `INTEGER PRIMARY KEY` (its automatic id) becomes an identity column,
// every other `INTEGER` a 64-bit `BIGINT` (SQLite's integers are 64-bit), and `WITHOUT ROWID`
// (a SQLite storage choice) is dropped. Literals, quoted names and comments are left alone.
std::string postgres_schema(std::string_view sql);

}  // namespace lumra::service::storage
