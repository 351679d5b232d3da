// The attempt's loopback listening socket: IPv4 loopback only, port chosen by the system.
#pragma once

#include <cstdint>

#include "platform/core/result.hpp"
#include "platform/core/unique_fd.hpp"

namespace lumra::oauth {

inline constexpr int kListenBacklog = 128;

// Binds 127.0.0.1:0 and listens. The socket is close-on-exec so that a browser started by the
// shell cannot inherit it and keep the port open after the attempt ends.
Result<platform::UniqueFd> bind_loopback_listener();

// The port the system chose.
Result<std::uint16_t> listener_port(const platform::UniqueFd& listener);

}  // namespace lumra::oauth
