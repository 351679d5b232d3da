// What an account's e-mail, name and password must be, whoever makes the account: registration
// and the operator's `admin create` apply the same rules and refuse with the same sentences.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::service::account {

inline constexpr std::size_t kMaxNameChars = 100;

// Lower-cases and trims; nothing when it is not a plausible address.
std::optional<std::string> normalise_email(std::string_view text);
std::size_t utf8_length(std::string_view text);
// C0 controls (NUL included), DEL and the C1 controls.
bool has_control_characters(std::string_view text);

// The name as kept (trimmed), or the sentence saying why it is refused.
Result<std::string> account_name(std::string_view text);
// The sentence saying why this password may not be set; nothing when it may.
std::optional<std::string> password_problem(std::string_view password);

}  // namespace lumra::service::account
