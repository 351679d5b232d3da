// Copies the write-ahead log back into the database file on a thread of its own.
//
// SQLite would otherwise checkpoint inside the commit that pushed the log past its limit, and
// every write queued behind that commit would wait for the copy and its fsyncs. A passive
// checkpoint here never blocks writers or readers.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace lumra::service::storage {

class WalCheckpointer {
 public:
  // Checkpoints once the log holds at least `pages` pages after a commit.
  WalCheckpointer(std::string path, int pages);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Hands SQLite's commits on `connection` to this checkpointer.
  void watch(sqlite3* connection);

 private:
  static int on_commit(void* self, sqlite3* connection, const char* database, int pages);
  void run();

  const std::string path_;
  const int pages_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace lumra::service::storage
