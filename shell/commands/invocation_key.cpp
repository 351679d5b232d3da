/*
 * Makes the per-process key from 16 random bytes written as Z85 text, and compares a given key
 * against it with CRYPTO_memcmp, whose time does not depend on where the bytes differ.
 */
#include "shell/commands/invocation_key.hpp"

#include <openssl/crypto.h>

#include <array>
#include <cstdint>

#include "platform/core/random.hpp"
#include "shell/commands/z85.hpp"

namespace lumra::shell {

Result<std::string> make_invocation_key() {
  std::array<std::uint8_t, 16> bytes{};
  if (!platform::fill_random(bytes)) return fail("the system random generator is unavailable");
  // Z85 encodes in groups of four bytes; 16 bytes fit exactly, so the result is used without a
  // check.
  return *z85_encode(bytes);
}

bool invocation_key_matches(std::string_view expected, std::string_view given) {
  // An empty expected key never matches. Unequal lengths return at once, so the timing shows only
  // the length.
  return expected.size() == given.size() && !expected.empty() &&
         CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace lumra::shell
