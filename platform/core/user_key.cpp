#include "platform/core/user_key.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/base64.hpp"
#include "platform/core/files.hpp"
#include "platform/core/random.hpp"
#include "platform/core/secret_service.hpp"

namespace lumra::platform {
namespace {

const char* const unavailable = "Kunci perlindungan data tidak tersedia.";

std::optional<Bytes> decode_keyring_secret(const std::string& text) {
  auto key = base64_decode(text);
  if (!key || key->size() != user_key_size) return std::nullopt;
  return key;
}

std::optional<Bytes> read_key_file(const std::filesystem::path& path) {
  auto content = read_file(path);
  // A short file is what a crash during creation leaves; it holds no usable key.
  if (!content || content->size() != user_key_size) return std::nullopt;
  return std::move(content.value());
}

// Publishes the new key with link(2), which never replaces an existing file: when two
// processes race, both end up with the key that landed first.
Result<Bytes> create_key_file(const std::filesystem::path& path, const Bytes& fresh) {
  const std::filesystem::path staging = path.string() + ".new";
  if (auto written = write_file(staging, fresh, 0600); !written) return fail(unavailable);
  ::chmod(staging.c_str(), 0600);  // whatever the umask said
  const bool linked = ::link(staging.c_str(), path.c_str()) == 0;
  const int link_error = errno;
  ::unlink(staging.c_str());
  if (linked) return fresh;
  if (link_error == EEXIST) {
    // Either another process won the race, or a damaged key sits there: a damaged key can open
    // nothing, so it is replaced.
    if (auto existing = read_key_file(path)) return std::move(*existing);
    if (auto written = write_file(staging, fresh, 0600); !written) return fail(unavailable);
    ::chmod(staging.c_str(), 0600);
    if (auto replaced = replace_file(staging, path); !replaced) return fail(unavailable);
    return fresh;
  }
  return fail(unavailable);
}

}  // namespace

std::vector<Bytes> UserKeys::all() const {
  std::vector<Bytes> keys;
  if (keyring) keys.push_back(*keyring);
  if (file && file != keyring) keys.push_back(*file);
  return keys;
}

UserKeys find_user_keys(const UserKeyLocation& location) {
  UserKeys keys;
  const bool use_keyring = !location.keyring_application.empty();
  if (use_keyring) {
    const KeyringLookup lookup =
        keyring_lookup(location.keyring_application, location.keyring_timeout);
    keys.keyring_answered = lookup.answered;
    if (lookup.secret) keys.keyring = decode_keyring_secret(*lookup.secret);
  }
  if (!location.key_file.empty()) keys.file = read_key_file(location.key_file);

  if (keys.keyring_answered && !keys.keyring && !keys.file) {
    if (auto fresh = random_bytes(user_key_size);
        fresh && keyring_store(location.keyring_application, base64_encode(*fresh),
                               location.keyring_timeout)) {
      keys.keyring = std::move(fresh.value());
    }
  }
  return keys;
}

Result<Bytes> create_file_key(const std::filesystem::path& key_file) {
  if (key_file.empty()) return fail(unavailable);
  auto fresh = random_bytes(user_key_size);
  if (!fresh) return fail(unavailable);
  return create_key_file(key_file, *fresh);
}

}  // namespace lumra::platform
