// Password hashing with bcrypt ($2b$) from libxcrypt.
#pragma once

#include <string>
#include <string_view>

namespace lumra::service::auth {

// bcrypt reads at most 72 bytes; longer passwords are refused rather than silently cut.
inline constexpr std::size_t kMaxPasswordBytes = 72;
inline constexpr std::size_t kMinPasswordChars = 6;

class PasswordHasher {
 public:
  explicit PasswordHasher(int cost) : cost_(cost) {}

  std::string hash(std::string_view password) const;
  bool verify(std::string_view password, const std::string& stored_hash) const;
  // Spends the same time as a real verification, so that an unknown e-mail and a wrong
  // password cannot be told apart by how long the answer takes.
  void verify_nothing(std::string_view password) const;

 private:
  int cost_;
  mutable std::string dummy_hash_;
};

}  // namespace lumra::service::auth
