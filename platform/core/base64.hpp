// Standard base64 (with padding) and base64url without padding (OpenSSL's encoder underneath).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.hpp"

namespace lumra::platform {

std::string base64_encode(ByteView data);
std::string base64url_encode(ByteView data);

// Strict decoders: any character outside the alphabet, or a wrong length, gives nothing.
std::optional<Bytes> base64_decode(std::string_view text);
std::optional<Bytes> base64url_decode(std::string_view text);

}  // namespace lumra::platform
