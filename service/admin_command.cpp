/*
 * Turns operator input into an administrator: the e-mail and name are validated first, an existing
 * account with that e-mail is promoted by role alone, and otherwise a new admin account is created
 * with a hashed password.
 */
#include "service/admin_command.hpp"

#include "service/account/account_rules.hpp"

namespace lumra::service {

Result<std::string> create_administrator(api::Services& services, const std::string& email_text,
                                         const std::string& name_text,
                                         const std::string& password) {
  auto email = account::normalise_email(email_text);
  if (!email) return fail("Format email tidak valid.");
  auto name = account::account_name(name_text);
  if (!name) return fail(name.error());
  if (auto existing = services.users.find_by_email(*email)) {
    services.users.set_role(existing->id, "admin");
    return std::string("Akun " + *email + " sekarang administrator; kata sandinya tidak diubah.");
  }
  // The password rules are applied only on the create path, because promotion leaves the stored
  // hash untouched.
  if (auto problem = account::password_problem(password)) return fail(*problem);
  storage::NewUser user{*name, *email, services.passwords.hash(password), std::nullopt, "admin"};
  services.users.create(user, services.clock.unix_now());
  return std::string("Administrator " + *email + " dibuat.");
}

}  // namespace lumra::service
