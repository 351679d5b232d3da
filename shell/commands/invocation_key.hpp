// The per-process key that the page's bridge carries on every call.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::shell {

// 16 bytes from the system's random generator, as 20 Z85 characters. Without randomness there
// is no safe bridge to offer: the failure ends start-up.
Result<std::string> make_invocation_key();

// Compares without an early exit, so the time taken says nothing about the key.
bool invocation_key_matches(std::string_view expected, std::string_view given);

}  // namespace lumra::shell
