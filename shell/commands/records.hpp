// The commands' result records as JSON objects, fields in their documented order.
#pragma once

#include <boost/json/value.hpp>
#include <string>

#include "gateway/gateway.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {

// Written directly as text: a body is up to 16 MiB of numbers, and a JSON tree of that many
// values would cost more than the request itself.
std::string serialize(const network::ApiResponse& response);
// The bridge's framed reply: {"ok": the record with an empty `body`}, a NUL byte, then the
// body's raw bytes, which the page's bridge turns back into the record's byte array.
std::string serialize_framed(const network::ApiResponse& response);
boost::json::value to_json(const oauth::OAuthBeginResult& result);
boost::json::value to_json(const oauth::OAuthWaitResult& result);

}  // namespace lumra::shell
