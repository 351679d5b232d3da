/*
 * Wraps the platform layer's random, base64url and SHA-256 helpers and OpenSSL's HMAC so that they
 * take and return std::string byte strings. When the random generator or HMAC fails, the failure
 * is thrown as an exception rather than returned.
 */
#include "service/auth/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "platform/core/base64.hpp"
#include "platform/core/random.hpp"
#include "platform/core/sha256.hpp"

namespace lumra::service::crypto {

std::string random_bytes(std::size_t count) {
  auto bytes = platform::random_bytes(count);
  if (!bytes) throw std::runtime_error("random generator failed");
  return platform::to_string(*bytes);
}

std::string base64url_encode(std::string_view bytes) { return platform::base64url_encode(platform::as_bytes(bytes)); }

std::optional<std::string> base64url_decode(std::string_view text) {
  // Tokens come unpadded; a padded one from a lenient encoder means the same bytes.
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  auto bytes = platform::base64url_decode(text);
  if (!bytes) return std::nullopt;
  return platform::to_string(*bytes);
}

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    // High nibble first, in lower case: the byte 0xAB becomes "ab".
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string sha256(std::string_view data) {
  auto digest = platform::sha256(data);
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), digest, &length)) {
    throw std::runtime_error("HMAC failed");
  }
  // For SHA-256 the length set by HMAC is 32 bytes.
  return std::string(reinterpret_cast<char*>(digest), length);
}

bool equal_constant_time(std::string_view a, std::string_view b) {
  // A length difference is answered at once. Only contents of equal length are compared in
  // constant time, so lengths are not hidden.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace lumra::service::crypto
