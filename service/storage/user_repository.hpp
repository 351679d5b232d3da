// Accounts: who can sign in, with which credential, in which state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

struct UserRecord {
  std::int64_t id = 0;
  std::string name;
  std::string email;
  std::optional<std::string> password_hash;  // none for accounts created through Google
  std::optional<std::string> google_sub;
  std::string role;            // "user" or "admin"
  std::string account_status;  // "active" or "pending_deletion"
  std::optional<std::int64_t> deletion_scheduled_at;
  std::int64_t created_at = 0;
};

struct NewUser {
  std::string name;
  std::string email;  // already normalised to lower case
  std::optional<std::string> password_hash;
  std::optional<std::string> google_sub;
  std::string role = "user";
};

class UserRepository {
 public:
  explicit UserRepository(Database& database) : db_(database) {}

  // Throws ConstraintError when the e-mail (or Google subject) is already taken.
  UserRecord create(const NewUser& user, std::int64_t now);
  std::optional<UserRecord> find_by_id(std::int64_t id);
  std::optional<UserRecord> find_by_email(const std::string& email);
  std::optional<UserRecord> find_by_google_sub(const std::string& sub);

  // Links only an account that has no Google identity yet; false when it had one.
  bool link_google(std::int64_t id, const std::string& sub);
  void set_role(std::int64_t id, const std::string& role);
  void set_password_hash(std::int64_t id, const std::string& hash);
  // Sets the hash only where there is none yet; false when the account had a password.
  bool set_first_password_hash(std::int64_t id, const std::string& hash);
  void schedule_deletion(std::int64_t id, std::int64_t at);
  // Returns false when no deletion was pending.
  bool cancel_deletion(std::int64_t id);
  std::vector<std::int64_t> due_for_deletion(std::int64_t now);
  // Removes the account and, through the schema's cascades, everything that belongs to it.
  void remove(std::int64_t id);

 private:
  Database& db_;
};

}  // namespace lumra::service::storage
