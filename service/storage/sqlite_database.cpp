#include "service/storage/sqlite_database.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

namespace lumra::service::storage {

std::int64_t Row::integer(std::size_t i) const {
  const Value& v = columns_.at(i);
  if (auto* n = std::get_if<std::int64_t>(&v)) return *n;
  if (auto* s = std::get_if<std::string>(&v)) return std::stoll(*s);
  return 0;
}

std::string Row::text(std::size_t i) const {
  const Value& v = columns_.at(i);
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  return {};
}

std::optional<std::int64_t> Row::optional_integer(std::size_t i) const {
  if (is_null(i)) return std::nullopt;
  return integer(i);
}

std::optional<std::string> Row::optional_text(std::size_t i) const {
  if (is_null(i)) return std::nullopt;
  return text(i);
}

class SqliteDatabase::Connection {
 public:
  explicit Connection(sqlite3* handle) : db(handle) {}
  ~Connection() {
    for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
    sqlite3_close_v2(db);
  }

  [[noreturn]] void raise(int code) const {
    std::string message = sqlite3_errmsg(db);
    if ((code & 0xFF) == SQLITE_CONSTRAINT) throw ConstraintError(message);
    throw Error(message);
  }

  sqlite3_stmt* prepare(std::string_view sql) {
    // Looked up by the text as given: the hot statements are found without building a string.
    auto found = statements.find(sql);
    if (found != statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    statements.emplace(std::string(sql), statement);
    return statement;
  }

  bool read_only(std::string_view sql) { return sqlite3_stmt_readonly(prepare(sql)) != 0; }

  // Runs one statement, handing each result row to `row` (when given).
  void run(std::string_view sql, const std::vector<Value>& params, std::vector<Row>* rows) {
    sqlite3_stmt* statement = prepare(sql);
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } reset{statement};
    for (std::size_t i = 0; i < params.size(); ++i) {
      int index = static_cast<int>(i + 1);
      int rc = std::visit(
          [&](const auto& value) -> int {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
              return sqlite3_bind_null(statement, index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
              return sqlite3_bind_int64(statement, index, value);
            } else {
              return sqlite3_bind_text(statement, index, value.data(),
                                       static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
          },
          params[i]);
      if (rc != SQLITE_OK) raise(rc);
    }
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) raise(rc);
      if (!rows) continue;
      int count = sqlite3_column_count(statement);
      std::vector<Value> columns;
      columns.reserve(count);
      for (int c = 0; c < count; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL:
            columns.emplace_back(nullptr);
            break;
          case SQLITE_INTEGER:
            columns.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
            break;
          default: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            columns.emplace_back(std::string(text, sqlite3_column_bytes(statement, c)));
          }
        }
      }
      rows->emplace_back(std::move(columns));
    }
  }

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  sqlite3* db;
  std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements;
};

namespace {
// SQLite's own default threshold for a checkpoint.
constexpr int kCheckpointPages = 1000;

// The connection a transaction holds on this thread, so calls inside it reuse it.
struct ActiveTransaction {
  const SqliteDatabase* database;
  SqliteDatabase::Connection* connection;
};
thread_local std::vector<ActiveTransaction> active_transactions;

SqliteDatabase::Connection* joined(const SqliteDatabase* database) {
  for (auto& active : active_transactions) {
    if (active.database == database) return active.connection;
  }
  return nullptr;
}
}  // namespace

// Borrows a pooled connection for one call, or the transaction's connection on this thread.
class SqliteDatabase::Lease {
 public:
  explicit Lease(SqliteDatabase& owner) : owner_(owner), borrowed_(joined(&owner)) {
    if (!borrowed_) owned_ = owner_.acquire();
  }
  ~Lease() {
    if (owned_) owner_.release(std::move(owned_));
  }
  Connection& operator*() { return borrowed_ ? *borrowed_ : *owned_; }
  Connection* operator->() { return &**this; }

 private:
  SqliteDatabase& owner_;
  Connection* borrowed_;
  std::unique_ptr<Connection> owned_;
};

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {
  if (path_ != ":memory:") {
    // SQLite would create the file with the process umask; the data is personal, so owner-only.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw Error("cannot create database file " + path_);
    ::close(fd);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, kCheckpointPages);
  }
  release(open_connection());
}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::open_connection() {
  sqlite3* handle = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto connection = std::make_unique<Connection>(handle);
  if (rc != SQLITE_OK) connection->raise(rc);
  sqlite3_busy_timeout(handle, 5000);
  sqlite3_extended_result_codes(handle, 1);
  connection->run("PRAGMA journal_mode=WAL", {}, nullptr);
  connection->run("PRAGMA foreign_keys=ON", {}, nullptr);
  connection->run("PRAGMA synchronous=NORMAL", {}, nullptr);
  // Replaces SQLite's own checkpoint-on-commit.
  if (checkpointer_) checkpointer_->watch(handle);
  return connection;
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  return open_connection();
}

void SqliteDatabase::release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

std::vector<Row> SqliteDatabase::query(std::string_view sql, const std::vector<Value>& params) {
  std::vector<Row> rows;
  run_statement(sql, [&](Connection& connection) { connection.run(sql, params, &rows); });
  return rows;
}

std::int64_t SqliteDatabase::execute(std::string_view sql, const std::vector<Value>& params) {
  std::int64_t changes = 0;
  run_statement(sql, [&](Connection& connection) {
    connection.run(sql, params, nullptr);
    changes = sqlite3_changes64(connection.db);
  });
  return changes;
}

// A write outside a transaction still queues with the others, so no thread of this process
// ever waits for the write lock in SQLite's sleeping busy handler.
void SqliteDatabase::run_statement(std::string_view sql,
                                   const std::function<void(Connection&)>& step) {
  {
    Lease connection(*this);
    if (joined(this) || connection->read_only(sql)) return step(*connection);
  }
  transaction([&] {
    Lease connection(*this);
    step(*connection);
  });
}

namespace {
constexpr std::size_t kMaxBatch = 64;
}  // namespace

// A caller's place in the write queue. Each waits on its own signal, so a finished batch wakes
// only its own callers and the one caller that writes next, not every waiting thread.
struct SqliteDatabase::QueuedWork {
  explicit QueuedWork(const std::function<void()>& w) : work(&w) {}
  const std::function<void()>* work;
  std::exception_ptr error;
  bool done = false;
  std::condition_variable wake;
};

void SqliteDatabase::transaction(const std::function<void()>& work) {
  if (joined(this)) {
    work();
    return;
  }
  QueuedWork mine(work);
  std::unique_lock lock(write_mutex_);
  write_queue_.push_back(&mine);
  // The first in line writes when no batch is being written; the others wait to be carried.
  mine.wake.wait(lock, [&] { return mine.done || (!writing_ && write_queue_.front() == &mine); });
  if (!mine.done) {
    // This thread writes the next batch: its own work and whatever queued behind it.
    writing_ = true;
    const std::size_t count = std::min(write_queue_.size(), kMaxBatch);
    std::vector<QueuedWork*> batch(write_queue_.begin(),
                                   write_queue_.begin() + std::ptrdiff_t(count));
    write_queue_.erase(write_queue_.begin(), write_queue_.begin() + std::ptrdiff_t(count));
    lock.unlock();
    try {
      write_batch(batch);
    } catch (...) {  // no connection to write with: the whole batch fails, the queue goes on
      for (QueuedWork* queued : batch) queued->error = std::current_exception();
    }
    lock.lock();
    writing_ = false;
    // Signalled under the lock: a waiter's signal lives on its stack, gone once it returns.
    for (QueuedWork* queued : batch) {
      queued->done = true;
      if (queued != &mine) queued->wake.notify_one();
    }
    if (!write_queue_.empty()) write_queue_.front()->wake.notify_one();
  }
  if (mine.error) std::rethrow_exception(mine.error);
}

void SqliteDatabase::write_batch(const std::vector<QueuedWork*>& batch) {
  Lease connection(*this);
  auto fail_all = [&](std::exception_ptr error) {
    for (QueuedWork* queued : batch) queued->error = error;
  };
  try {
    // IMMEDIATE takes the write lock up front, so another process writing queues on the busy
    // timeout instead of this batch failing half-way with SQLITE_BUSY.
    connection->run("BEGIN IMMEDIATE", {}, nullptr);
  } catch (...) {
    return fail_all(std::current_exception());
  }
  active_transactions.push_back({this, &*connection});
  for (QueuedWork* queued : batch) {
    try {
      connection->run("SAVEPOINT work", {}, nullptr);
      (*queued->work)();
      connection->run("RELEASE work", {}, nullptr);
    } catch (...) {
      queued->error = std::current_exception();
      if (sqlite3_get_autocommit(connection->db)) {
        // SQLite gave up the whole transaction (I/O error, full disk): nothing of it stands.
        active_transactions.pop_back();
        return fail_all(queued->error);
      }
      sqlite3_exec(connection->db, "ROLLBACK TO work; RELEASE work", nullptr, nullptr, nullptr);
    }
  }
  active_transactions.pop_back();
  try {
    connection->run("COMMIT", {}, nullptr);
  } catch (...) {
    sqlite3_exec(connection->db, "ROLLBACK", nullptr, nullptr, nullptr);
    fail_all(std::current_exception());
  }
}

void SqliteDatabase::execute_script(std::string_view sql) {
  Lease connection(*this);
  std::string text(sql);
  char* message = nullptr;
  int rc = sqlite3_exec(connection->db, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string error = message ? message : "script failed";
    sqlite3_free(message);
    throw Error(error);
  }
}

// Another process on the same file waits on a lock file beside it (the database file's own
// locks belong to SQLite).
void SqliteDatabase::exclusively(const std::function<void()>& work) {
  if (path_ == ":memory:") return work();
  const std::string lock_path = path_ + "-start.lock";
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw Error("cannot open " + lock_path);
  struct Unlock {
    int fd;
    ~Unlock() { ::close(fd); }  // closing drops the lock
  } unlock{fd};
  if (::flock(fd, LOCK_EX) != 0) throw Error("cannot lock " + lock_path);
  work();
}

}  // namespace lumra::service::storage
