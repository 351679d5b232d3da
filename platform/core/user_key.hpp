// The per-user secret behind data protection: kept in the Secret Service when one answers,
// otherwise in a key file readable by the user alone.
//
// A keyring that is slow or missing at one start cannot be told apart from one that holds no
// key, so a run may have to seal with a key file while the keyring still holds an older key.
// Nothing sealed is ever lost to that: opening tries every key that can be found, and the next
// save seals again with the preferred one.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {

inline constexpr std::size_t user_key_size = 32;

struct UserKeyLocation {
  std::string keyring_application;  // empty: key file only
  std::chrono::milliseconds keyring_timeout{1500};
  std::filesystem::path key_file;
};

struct UserKeys {
  std::optional<Bytes> keyring;  // the keyring's key, when it answered and holds one
  std::optional<Bytes> file;     // the key file's key, when there is a whole one
  bool keyring_answered = false;

  // The key new seals use: the keyring's before the file's.
  const std::optional<Bytes>& preferred() const { return keyring ? keyring : file; }
  // Every key found, the preferred one first.
  std::vector<Bytes> all() const;
};

// Asks the keyring once (within its timeout) and reads the key file. When the keyring answered
// and neither place holds a key, a new one is put into the keyring: no other key can exist then.
UserKeys find_user_keys(const UserKeyLocation& location);

// The key to seal with when none was found: a key file, never the keyring, whose silence may
// hide a key. Linking makes concurrent creators agree on one file.
Result<Bytes> create_file_key(const std::filesystem::path& key_file);

}  // namespace lumra::platform
