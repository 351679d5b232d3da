/*
 * Maps the users table to UserRecord values over the injected Database. Every read selects
 * kColumns and converts the row with read, so the column list and the field order in read must
 * change together. Guarded updates report through the affected-row count whether they took effect.
 * Deletion has two phases: schedule_deletion marks an account, due_for_deletion lists those whose
 * time has come, and remove erases them.
 */
#include "service/storage/user_repository.hpp"

#include "service/storage/owned_collections.hpp"

namespace lumra::service::storage {

namespace {
// The column order here fixes the indexes read uses. The RETURNING clause in create uses the same
// list, so an insert yields a full record.
constexpr const char* kColumns =
    "id, name, email, password_hash, google_sub, role, account_status, deletion_scheduled_at, created_at";

UserRecord read(const Row& row) {
  // Indexes 3, 4 and 7 are the nullable columns (password_hash, google_sub and
  // deletion_scheduled_at), so they are read as optionals.
  return UserRecord{row.integer(0),       row.text(1), row.text(2), row.optional_text(3), row.optional_text(4),
                    row.text(5),          row.text(6), row.optional_integer(7), row.integer(8)};
}

std::optional<UserRecord> first(const std::vector<Row>& rows) {
  // No match gives an empty optional; when several rows match, only the first counts.
  if (rows.empty()) return std::nullopt;
  return read(rows.front());
}
}  // namespace

UserRecord UserRepository::create(const NewUser& user, std::int64_t now) {
  // created_at comes from the caller's clock, not from the database; account_status and
  // deletion_scheduled_at are not set by this insert.
  auto row = db_.query_one(std::string("INSERT INTO users (name, email, password_hash, google_sub, role, created_at) "
                                       "VALUES (?, ?, ?, ?, ?, ?) RETURNING ") +
                               kColumns,
                           {user.name, user.email, nullable(user.password_hash), nullable(user.google_sub), user.role,
                            now});
  return read(*row);
}

std::optional<UserRecord> UserRepository::find_by_id(std::int64_t id) {
  return first(db_.query(std::string("SELECT ") + kColumns + " FROM users WHERE id = ?", {id}));
}

std::optional<UserRecord> UserRepository::find_by_email(const std::string& email) {
  return first(db_.query(std::string("SELECT ") + kColumns + " FROM users WHERE email = ?", {email}));
}

std::optional<UserRecord> UserRepository::find_by_google_sub(const std::string& sub) {
  return first(db_.query(std::string("SELECT ") + kColumns + " FROM users WHERE google_sub = ?", {sub}));
}

bool UserRepository::link_google(std::int64_t id, const std::string& sub) {
  // The IS NULL guard makes this a compare-and-set: a second link, or one that loses a race with
  // another, changes no row and returns false.
  return db_.execute("UPDATE users SET google_sub = ? WHERE id = ? AND google_sub IS NULL",
                     {sub, id}) > 0;
}

void UserRepository::set_role(std::int64_t id, const std::string& role) {
  db_.execute("UPDATE users SET role = ? WHERE id = ?", {role, id});
}

void UserRepository::set_password_hash(std::int64_t id, const std::string& hash) {
  db_.execute("UPDATE users SET password_hash = ? WHERE id = ?", {hash, id});
}

bool UserRepository::set_first_password_hash(std::int64_t id, const std::string& hash) {
  return db_.execute("UPDATE users SET password_hash = ? WHERE id = ? AND password_hash IS NULL",
                     {hash, id}) > 0;
}

void UserRepository::schedule_deletion(std::int64_t id, std::int64_t at) {
  db_.execute("UPDATE users SET account_status = 'pending_deletion', deletion_scheduled_at = ? WHERE id = ?", {at, id});
}

bool UserRepository::cancel_deletion(std::int64_t id) {
  return db_.execute(
             "UPDATE users SET account_status = 'active', deletion_scheduled_at = NULL "
             "WHERE id = ? AND account_status = 'pending_deletion'",
             {id}) > 0;
}

std::vector<std::int64_t> UserRepository::due_for_deletion(std::int64_t now) {
  std::vector<std::int64_t> ids;
  for (const Row& row : db_.query(
           "SELECT id FROM users WHERE account_status = 'pending_deletion' AND deletion_scheduled_at <= ?", {now})) {
    ids.push_back(row.integer(0));
  }
  return ids;
}

void UserRepository::remove(std::int64_t id) {
  // An account's collections point at it and at shared tables, so they go first.
  db_.transaction([&] {
    erase_collections_of(db_, id);
    db_.execute("DELETE FROM users WHERE id = ?", {id});
  });
}

}  // namespace lumra::service::storage
