// How much a single call may carry each way; both bodies are held whole in memory.
#pragma once

#include <cstddef>

namespace lumra::network {

inline constexpr std::size_t max_request_body = 12 * 1024 * 1024;   // 12,582,912 bytes
inline constexpr std::size_t max_response_body = 16 * 1024 * 1024;  // 16,777,216 bytes

}  // namespace lumra::network
