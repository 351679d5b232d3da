// Password hashing with bcrypt ($2b$) from libxcrypt.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace lumra::service::auth {

// bcrypt reads at most 72 bytes; longer passwords are refused rather than silently cut.
inline constexpr std::size_t kMaxPasswordBytes = 72;
inline constexpr std::size_t kMinPasswordChars = 6;

class PasswordHasher {
 public:
  explicit PasswordHasher(int cost) : cost_(cost) {}

  // Throws std::invalid_argument for a password holding a NUL byte (bcrypt would stop there).
  std::string hash(std::string_view password) const;
  // False for a password holding a NUL byte: its hash would be that of the text before it.
  bool verify(std::string_view password, const std::string& stored_hash) const;
  // Spends the same time as a real verification, so that an unknown e-mail and a wrong
  // password cannot be told apart by how long the answer takes.
  void verify_nothing(std::string_view password) const;

 private:
  int cost_;
  // Each hasher makes its own, at its own cost, on first use.
  mutable std::once_flag dummy_once_;
  mutable std::string dummy_hash_;
};

}  // namespace lumra::service::auth
