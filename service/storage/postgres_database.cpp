#include "service/storage/postgres_database.hpp"

#include <libpq-fe.h>

#include <chrono>
#include <random>
#include <thread>
#include <unordered_map>

#include "service/storage/sql_dialect.hpp"

namespace lumra::service::storage {

namespace {

// Type ids of PostgreSQL's built-in types that read back as integers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23;
// Prepared statements kept per connection; texts past this run unprepared (the few that are
// built per call, such as a multi-row insert, would otherwise pile up).
constexpr std::size_t kPreparedLimit = 512;
// Two ids for the advisory lock of start-up work, fixed for this program.
constexpr int kLockClass = 0x4C554D, kLockStartup = 1;

// PostgreSQL gave the transaction up for a conflict with another one: safe to run again.
struct Conflict : Error {
  using Error::Error;
};

struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

class PostgresDatabase::Connection {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw Error("PostgreSQL: " + message);
    }
    // Integers, text and UTF-8 only; times are stored as numbers, so no zone is involved.
    command("SET client_encoding TO 'UTF8'");
    command("SET default_transaction_isolation TO 'repeatable read'");
    // A lock held elsewhere (an operator's session, a long backup) fails the request after the
    // same wait SQLite's busy time-out gives, instead of holding it forever.
    command("SET lock_timeout TO '5s'");
  }
  ~Connection() { PQfinish(conn_); }

  bool healthy() const { return PQstatus(conn_) == CONNECTION_OK; }
  bool in_transaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

  // Runs a text without parameters (one or several statements).
  void command(const std::string& sql) { check(Result(PQexec(conn_, sql.c_str()))); }

  // Runs one statement; returns the number of rows it changed.
  std::int64_t run(std::string_view sql, const std::vector<Value>& params, std::vector<Row>* rows) {
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
      } else if (auto* text = std::get_if<std::string>(&params[i])) {
        // PostgreSQL text cannot hold NUL; cutting the value there would store something else.
        if (text->find('\0') != std::string::npos) throw Error("text with a NUL character cannot be stored");
        texts[i] = *text;
      } else {
        continue;  // NULL
      }
      values[i] = texts[i].c_str();
    }
    const int count = static_cast<int>(params.size());
    Result result;
    if (const std::string* name = prepared(sql)) {
      result.reset(PQexecPrepared(conn_, name->c_str(), count, values.data(), nullptr, nullptr, 0));
    } else {
      const std::string text = numbered_placeholders(sql);
      result.reset(PQexecParams(conn_, text.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0));
    }
    check(result);
    if (rows) read_rows(result.get(), *rows);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::stoll(changed) : 0;
  }

 private:
  const std::string* prepared(std::string_view sql) {
    std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return &found->second;
    if (statements_.size() >= kPreparedLimit) return nullptr;
    std::string name = "s" + std::to_string(statements_.size());
    check(Result(PQprepare(conn_, name.c_str(), numbered_placeholders(sql).c_str(), 0, nullptr)));
    return &statements_.emplace(std::move(key), std::move(name)).first->second;
  }

  void check(const Result& result) {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) return;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    std::string message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_);
    if (!message.empty() && message.back() == '\n') message.pop_back();
    if (code == "40001" || code == "40P01") throw Conflict(message);
    if (code.rfind("23", 0) == 0) throw ConstraintError(message);
    throw Error(message.empty() ? "PostgreSQL: the connection was lost" : message);
  }

  static void read_rows(PGresult* result, std::vector<Row>& rows) {
    const int height = PQntuples(result), width = PQnfields(result);
    rows.reserve(rows.size() + static_cast<std::size_t>(height));
    for (int r = 0; r < height; ++r) {
      std::vector<Value> columns;
      columns.reserve(static_cast<std::size_t>(width));
      for (int c = 0; c < width; ++c) {
        if (PQgetisnull(result, r, c)) {
          columns.emplace_back(nullptr);
          continue;
        }
        const char* text = PQgetvalue(result, r, c);
        switch (PQftype(result, c)) {
          case kBool:
            columns.emplace_back(std::int64_t{text[0] == 't'});
            break;
          case kInt2:
          case kInt4:
          case kInt8:
            columns.emplace_back(static_cast<std::int64_t>(std::stoll(text)));
            break;
          default:
            columns.emplace_back(std::string(text, static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.emplace_back(std::move(columns));
    }
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> statements_;
};

namespace {
// The connection a transaction holds on this thread, so calls inside it reuse it.
struct ActiveTransaction {
  const PostgresDatabase* database;
  PostgresDatabase::Connection* connection;
};
thread_local std::vector<ActiveTransaction> active_transactions;

PostgresDatabase::Connection* joined(const PostgresDatabase* database) {
  for (auto& active : active_transactions) {
    if (active.database == database) return active.connection;
  }
  return nullptr;
}

// A short, growing, jittered pause before running a conflicting transaction again, so the
// two sides of a conflict do not meet again at once.
void back_off(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  const int ceiling = 2 << std::min(attempt, 6);
  std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % ceiling)));
}
}  // namespace

// Borrows a pooled connection for one call, or the transaction's connection on this thread.
class PostgresDatabase::Lease {
 public:
  explicit Lease(PostgresDatabase& owner) : owner_(owner), borrowed_(joined(&owner)) {
    if (!borrowed_) owned_ = owner_.acquire();
  }
  ~Lease() {
    if (owned_) owner_.release(std::move(owned_));
  }
  Connection& operator*() { return borrowed_ ? *borrowed_ : *owned_; }
  Connection* operator->() { return &**this; }

 private:
  PostgresDatabase& owner_;
  Connection* borrowed_;
  std::unique_ptr<Connection> owned_;
};

PostgresDatabase::PostgresDatabase(std::string url, Options options)
    : url_(std::move(url)), options_(options) {
  if (options_.pool_size == 0) options_.pool_size = 1;
  // Fail at start, with the server's reason, rather than on the first request.
  auto first = std::make_unique<Connection>(url_);
  ++open_;
  release(std::move(first));
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::acquire() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [&] { return !idle_.empty() || open_ < options_.pool_size; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
  }
  ++open_;
  lock.unlock();
  try {
    return std::make_unique<Connection>(url_);
  } catch (...) {
    std::lock_guard relock(mutex_);
    --open_;
    returned_.notify_one();
    throw;
  }
}

void PostgresDatabase::release(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  // A broken connection (server restarted, network cut) or one left inside a transaction is
  // closed; the next caller opens a fresh one.
  if (connection->healthy() && !connection->in_transaction()) {
    idle_.push_back(std::move(connection));
  } else {
    --open_;
  }
  returned_.notify_one();
}

std::int64_t PostgresDatabase::run_alone(std::string_view sql, const std::vector<Value>& params,
                                         std::vector<Row>* rows) {
  for (int attempt = 1;; ++attempt) {
    Lease connection(*this);
    try {
      return connection->run(sql, params, rows);
    } catch (const Conflict&) {
      if (joined(this)) throw;  // the whole transaction runs again, not this statement
      if (attempt >= options_.attempts) throw Error("PostgreSQL: the statement kept conflicting with others");
      if (rows) rows->clear();
    }
    back_off(attempt);
  }
}

std::vector<Row> PostgresDatabase::query(std::string_view sql, const std::vector<Value>& params) {
  std::vector<Row> rows;
  run_alone(sql, params, &rows);
  return rows;
}

std::int64_t PostgresDatabase::execute(std::string_view sql, const std::vector<Value>& params) {
  return run_alone(sql, params, nullptr);
}

void PostgresDatabase::transaction(const std::function<void()>& work) {
  if (joined(this)) {
    work();
    return;
  }
  for (int attempt = 1;; ++attempt) {
    {
      Lease connection(*this);
      connection->command("BEGIN");
      active_transactions.push_back({this, &*connection});
      try {
        work();
        active_transactions.pop_back();
        connection->command("COMMIT");
        return;
      } catch (const Conflict&) {
        if (!active_transactions.empty() && active_transactions.back().database == this) {
          active_transactions.pop_back();
        }
        if (connection->healthy()) connection->command("ROLLBACK");
        if (attempt >= options_.attempts) throw Error("PostgreSQL: the transaction kept conflicting with others");
      } catch (...) {
        if (!active_transactions.empty() && active_transactions.back().database == this) {
          active_transactions.pop_back();
        }
        if (connection->healthy() && connection->in_transaction()) {
          try {
            connection->command("ROLLBACK");
          } catch (...) {  // the connection is closed on release; the first error is the one to report
          }
        }
        throw;
      }
    }
    back_off(attempt);
  }
}

void PostgresDatabase::execute_script(std::string_view sql) {
  Lease connection(*this);
  connection->command(postgres_schema(sql));
}

// A session-level advisory lock on a connection of its own: every instance starting against
// this database waits here, so migrations and the seed run one instance at a time.
void PostgresDatabase::exclusively(const std::function<void()>& work) {
  Connection holder(url_);
  holder.command("SELECT pg_advisory_lock(" + std::to_string(kLockClass) + ", " + std::to_string(kLockStartup) + ")");
  work();
  // Closing the holder's session releases the lock, also when `work` threw.
}

}  // namespace lumra::service::storage
