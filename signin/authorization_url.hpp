// What begin sends the browser to: the client-id form check, the loopback redirect URI and the
// authorization URL with its eight parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::oauth {

// 27 to 256 characters of ASCII letters, digits, `-` and `.`, ending in Google's suffix. Only
// the form is checked; whether it is the configured client is the interface's business.
bool is_valid_client_id(std::string_view client_id);

// `http://127.0.0.1:<port>/`
std::string redirect_uri(std::uint16_t port);

struct AuthorizationRequest {
  std::string_view client_id;
  std::string_view redirect_uri;
  std::string_view code_challenge;
  std::string_view state;
};

// `endpoint` with the eight query parameters appended in their fixed order. Fails with the
// user's sentence when `endpoint` is not an absolute URL.
Result<std::string> authorization_url(std::string_view endpoint,
                                      const AuthorizationRequest& request);

}  // namespace lumra::oauth
