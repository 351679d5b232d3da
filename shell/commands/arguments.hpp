// Reading a command's arguments from the page's JSON, with the dispatch's fixed English texts.
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gateway/gateway.hpp"
#include "platform/core/result.hpp"
#include "shell/commands/call.hpp"

namespace lumra::shell {

// "invalid args `{key}` for command `{name}`: " followed by the reason.
std::string invalid_args_text(std::string_view key, std::string_view name, std::string_view reason);

// The decoded text argument `key`, or the complete invalid-args text.
Result<std::string> read_text_argument(const Call& call, std::string_view key);

// The argument `key` as it is, whatever JSON it holds (null included), or the invalid-args text.
Result<boost::json::value> read_value_argument(const Call& call, std::string_view key);

// A whole number from 0 to 2^32 - 1, or the invalid-args text.
Result<std::uint32_t> read_u32_argument(const Call& call, std::string_view key);

// A text argument that may be left out (absent or null), or the invalid-args text.
Result<std::optional<std::string>> read_optional_text_argument(const Call& call,
                                                               std::string_view key);

// The `request` argument as an ApiRequest (object or four-element array form), or the
// complete invalid-args text.
Result<network::ApiRequest> read_api_request(const Call& call);

}  // namespace lumra::shell
