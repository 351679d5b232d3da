// Small cryptographic building blocks shared by tokens, refresh families and Google sign-in,
// in the strings the service passes around; the encodings and digests themselves are the
// platform layer's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumra::service::crypto {

// Cryptographically strong random bytes from the kernel; throws when it has none to give.
std::string random_bytes(std::size_t count);

std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

std::string hex(std::string_view bytes);
std::string sha256(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view data);

// Comparison whose duration does not depend on where the inputs differ.
bool equal_constant_time(std::string_view a, std::string_view b);

}  // namespace lumra::service::crypto
