// A SQLite database in a temporary folder with every migration applied, for tests of the parts
// that keep their state in storage.
#pragma once

#include "service/storage/migrations.hpp"
#include "service/storage/sqlite_database.hpp"
#include "service/testing/manual_clock.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service::testing {

class MigratedDatabase {
 public:
  MigratedDatabase() { storage::apply_migrations(db, storage::embedded_migrations(), clock); }

  TempDir dir;
  ManualClock clock;
  storage::SqliteDatabase db{(dir.path() / "lumra.db").string()};
};

}  // namespace lumra::service::testing
