#include "service/storage/wal_checkpointer.hpp"

#include <sqlite3.h>

namespace lumra::service::storage {

WalCheckpointer::WalCheckpointer(std::string path, int pages)
    : path_(std::move(path)), pages_(pages), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wanted_.notify_one();
  thread_.join();
}

void WalCheckpointer::watch(sqlite3* connection) {
  sqlite3_wal_hook(connection, &WalCheckpointer::on_commit, this);
}

int WalCheckpointer::on_commit(void* self, sqlite3*, const char*, int pages) {
  auto& checkpointer = *static_cast<WalCheckpointer*>(self);
  if (pages < checkpointer.pages_) return SQLITE_OK;
  {
    std::lock_guard lock(checkpointer.mutex_);
    checkpointer.pending_ = true;
  }
  checkpointer.wanted_.notify_one();
  return SQLITE_OK;
}

void WalCheckpointer::run() {
  sqlite3* db = nullptr;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wanted_.wait(lock, [&] { return pending_ || stopping_; });
      if (stopping_) break;
      pending_ = false;
    }
    if (!db) {
      if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        continue;  // the commit after the next one asks again
      }
      sqlite3_busy_timeout(db, 5000);
      // A connection learns that the file is in WAL mode only once it has read it.
      sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // Whatever a reader still needs stays in the log for the next round; a failure here costs
    // only log length, never data.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

}  // namespace lumra::service::storage
