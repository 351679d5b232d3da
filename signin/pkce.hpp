// The PKCE pieces of a sign-in attempt: random tokens from the system generator and the S256
// code challenge, both in base64url without padding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::oauth {

// 64 bytes for the verifier, 24 each for the state and the attempt id, each from its own
// request to the generator (86, 32 and 32 characters once encoded).
inline constexpr std::size_t kVerifierBytes = 64;
inline constexpr std::size_t kStateBytes = 24;
inline constexpr std::size_t kAttemptIdBytes = 24;

// `byte_count` bytes from the kernel's generator, in base64url. Fails only when the generator
// does not answer.
Result<std::string> random_token(std::size_t byte_count);

// base64url(SHA-256(verifier)): 43 characters.
std::string code_challenge(std::string_view verifier);

}  // namespace lumra::oauth
