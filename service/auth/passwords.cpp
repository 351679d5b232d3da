/*
 * Hashes and checks passwords with bcrypt through libxcrypt's reentrant crypt_r, using a fresh
 * crypt_data per call so concurrent calls share no scratch state. hash() builds a "$2b$" setting
 * from 16 random bytes and the hasher's cost. verify() passes the stored hash itself as the
 * setting, which reuses its salt and cost, and compares the full outputs.
 */
#include "service/auth/passwords.hpp"

#include <crypt.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "service/auth/crypto.hpp"

namespace lumra::service::auth {

namespace {
std::string crypt_with(std::string_view password, const char* setting) {
  auto data = std::make_unique<crypt_data>();
  std::string text(password);
  const char* out = crypt_r(text.c_str(), setting, data.get());
  // libxcrypt signals failure with a string starting with '*'.
  if (!out || out[0] == '*') return {};
  return out;
}
}  // namespace

std::string PasswordHasher::hash(std::string_view password) const {
  // A NUL would cut the password short at c_str(), so such passwords are refused outright rather
  // than hashed in shortened form.
  if (password.find('\0') != std::string_view::npos)
    throw std::invalid_argument("password holds a NUL byte");
  std::string entropy = crypto::random_bytes(16);
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost_), entropy.data(), static_cast<int>(entropy.size()),
                        setting, sizeof setting)) {
    throw std::runtime_error("bcrypt salt generation failed");
  }
  std::string hashed = crypt_with(password, setting);
  if (hashed.empty()) throw std::runtime_error("bcrypt hashing failed");
  return hashed;
}

bool PasswordHasher::verify(std::string_view password, const std::string& stored_hash) const {
  if (stored_hash.empty()) return false;
  // Hashed all the same, so a refused password costs what any other wrong one does.
  bool whole = password.find('\0') == std::string_view::npos;
  std::string computed = crypt_with(password, stored_hash.c_str());
  // A password containing NUL is still hashed above, but here it always fails.
  return whole && !computed.empty() && crypto::equal_constant_time(computed, stored_hash);
}

void PasswordHasher::verify_nothing(std::string_view password) const {
  // The dummy hash is made once, on first use, with the hasher's cost, so every later call pays
  // one full bcrypt check.
  std::call_once(dummy_once_, [this] { dummy_hash_ = hash("lumra-timing-equaliser"); });
  (void)verify(password, dummy_hash_);
}

}  // namespace lumra::service::auth
