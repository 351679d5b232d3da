/*
 * Draws random bytes from the platform generator and base64url-encodes them into a token. The S256
 * challenge is the base64url encoding of the verifier's SHA-256 digest.
 */
#include "signin/pkce.hpp"

#include "platform/core/base64.hpp"
#include "platform/core/random.hpp"
#include "platform/core/sha256.hpp"

namespace lumra::oauth {

Result<std::string> random_token(std::size_t byte_count) {
  auto bytes = platform::random_bytes(byte_count);
  // A generator failure passes up as the error, and no token is produced.
  if (!bytes) return fail(bytes.error());
  return platform::base64url_encode(*bytes);
}

std::string code_challenge(std::string_view verifier) {
  return platform::base64url_encode(platform::sha256(verifier));
}

}  // namespace lumra::oauth
