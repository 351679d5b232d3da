// The one door to storage. Repositories speak standard SQL with `?` placeholders through
// this interface only, so another backend (PostgreSQL) can stand behind it unchanged.
// Every value travels as a bound parameter; SQL text is never built from input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumra::service::storage {

using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;

// Optional values bind as NULL when empty.
inline Value nullable(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value(nullptr);
}
inline Value nullable(const std::optional<std::int64_t>& number) {
  return number ? Value(*number) : Value(nullptr);
}

class Row {
 public:
  explicit Row(std::vector<Value> columns) : columns_(std::move(columns)) {}
  bool is_null(std::size_t i) const { return std::holds_alternative<std::nullptr_t>(columns_.at(i)); }
  std::int64_t integer(std::size_t i) const;
  std::string text(std::size_t i) const;
  std::optional<std::int64_t> optional_integer(std::size_t i) const;
  std::optional<std::string> optional_text(std::size_t i) const;

 private:
  std::vector<Value> columns_;
};

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A UNIQUE, CHECK or foreign-key rule refused the change.
struct ConstraintError : Error {
  using Error::Error;
};

class Database {
 public:
  virtual ~Database() = default;

  virtual std::vector<Row> query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  // Returns the number of rows changed.
  virtual std::int64_t execute(std::string_view sql, const std::vector<Value>& params = {}) = 0;
  // Runs `work` atomically; calls made from `work` on this thread join the transaction. `work`
  // may be run more than once (a backend runs it again after a conflict), so it must not act
  // outside the database. A rule over several rows (a count before an insert) first changes a
  // row that every competing transaction also changes, so they cannot both pass it.
  virtual void transaction(const std::function<void()>& work) = 0;
  // Several statements at once, without parameters: for migrations only.
  virtual void execute_script(std::string_view sql) = 0;
  // Runs `work` while no other process using this database runs its own `exclusively`: the
  // start-up steps (migrations, seed) of instances that start together take turns.
  virtual void exclusively(const std::function<void()>& work) = 0;

  std::optional<Row> query_one(std::string_view sql, const std::vector<Value>& params = {}) {
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
};

}  // namespace lumra::service::storage
