// SHA-256 (OpenSSL), for PKCE challenges and key derivation inputs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/bytes.hpp"

namespace lumra::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(ByteView data);
inline Sha256Digest sha256(std::string_view text) { return sha256(as_bytes(text)); }

}  // namespace lumra::platform
