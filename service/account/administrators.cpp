/*
 * Makes an account an administrator, or creates one for the operator. An existing address only has
 * its role raised and keeps its password, while a new one needs a valid password and is stored
 * with its hash.
 */
#include "service/account/administrators.hpp"

#include "service/api/common.hpp"

namespace lumra::service::account {

Result<std::string> create_administrator(api::Services& services, const std::string& email_text,
                                         const std::string& name, const std::string& password) {
  auto email = api::normalise_email(email_text);
  if (!email) return fail("Format email tidak valid.");
  if (name.empty() || api::utf8_length(name) > 100) return fail("Nama wajib diisi (maksimal 100 karakter).");
  // An existing account keeps its name and password, so neither password check below applies on
  // this path.
  if (auto existing = services.users.find_by_email(*email)) {
    services.users.set_role(existing->id, "admin");
    return std::string("Akun " + *email + " sekarang administrator; kata sandinya tidak diubah.");
  }
  if (api::utf8_length(password) < auth::kMinPasswordChars) return fail("Kata sandi minimal 6 karakter.");
  if (password.size() > auth::kMaxPasswordBytes) return fail("Kata sandi terlalu panjang (maksimal 72 karakter).");
  storage::NewUser user{name, *email, services.passwords.hash(password), std::nullopt, "admin"};
  services.users.create(user, services.clock.unix_now());
  return std::string("Administrator " + *email + " dibuat.");
}

}  // namespace lumra::service::account
