// Cryptographic random bytes from the kernel (getrandom), for keys, nonces and PKCE values.
#pragma once

#include <cstddef>
#include <span>

#include "platform/core/bytes.hpp"
#include "platform/core/result.hpp"

namespace lumra::platform {

Status fill_random(std::span<std::uint8_t> out);
Result<Bytes> random_bytes(std::size_t count);

}  // namespace lumra::platform
