// The per-user secret behind data protection: found in (or put into) the Secret Service when
// one answers, otherwise kept in a key file readable by the user alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {

inline constexpr std::size_t user_key_size = 32;

struct UserKeyLocation {
  std::string keyring_application;  // empty: key file only
  std::chrono::milliseconds keyring_timeout{1500};
  std::filesystem::path key_file;
};

// Order: an existing keyring item, an existing key file, a new keyring item, a new key file.
// An existing key always wins over making one, so a keyring that appears later does not
// orphan what the key file already sealed.
Result<Bytes> obtain_user_key(const UserKeyLocation& location);

}  // namespace lumra::platform
