/*
 * Brings a database up to date with a list of migrations: each version not yet recorded in
 * schema_migrations runs in ascending order, its script and its record in one transaction, so a
 * failing script leaves no record and runs again next time. Returns how many ran.
 */
#include "service/storage/migrations.hpp"

#include <algorithm>
#include <set>

namespace lumra::service::storage {

int apply_migrations(Database& database, const std::vector<Migration>& migrations, const Clock& clock) {
  database.execute_script(
      "CREATE TABLE IF NOT EXISTS schema_migrations ("
      " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
  std::set<std::int64_t> applied;
  for (const Row& row : database.query("SELECT version FROM schema_migrations")) applied.insert(row.integer(0));

  std::vector<Migration> ordered = migrations;
  // Sorting makes the list order irrelevant; a version lower than one already applied still runs
  // when it is unrecorded.
  std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.version < b.version; });
  int count = 0;
  for (const Migration& migration : ordered) {
    if (applied.count(migration.version)) continue;
    database.transaction([&] {
      database.execute_script(migration.sql);
      database.execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                       {std::int64_t{migration.version}, std::string(migration.name), clock.unix_now()});
    });
    ++count;
  }
  return count;
}

}  // namespace lumra::service::storage
