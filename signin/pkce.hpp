// The PKCE pieces of a sign-in attempt: random values from the system generator, base64url
// without padding, and the S256 code challenge.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumra::oauth {

// `count` bytes from the kernel's cryptographic generator (getrandom). Throws
// std::system_error if the generator cannot answer: there is no sensible fallback for a key.
std::string random_bytes(std::size_t count);

// RFC 4648 section 5 alphabet, no padding.
std::string base64url(std::string_view bytes);

// Standard base64 with padding (the result page's script hash is written this way).
std::string base64(std::string_view bytes);

// The raw 32-byte SHA-256 digest.
std::string sha256(std::string_view bytes);

// base64url(SHA-256(verifier)): 43 characters.
std::string code_challenge(std::string_view verifier);

// 64 bytes for the verifier, 24 each for the state and the attempt id, each from its own
// request to the generator and each written in base64url (86, 32 and 32 characters).
inline constexpr std::size_t kVerifierBytes = 64;
inline constexpr std::size_t kStateBytes = 24;
inline constexpr std::size_t kAttemptIdBytes = 24;
std::string random_token(std::size_t byte_count);

}  // namespace lumra::oauth
