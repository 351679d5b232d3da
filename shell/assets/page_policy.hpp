// The page security policy the interface runs under, sent as a Content-Security-Policy header
// with every HTML page.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace lumra::shell {

// The service's sources for img-src and media-src: "https://host[:port]" and
// "https://*.host[:port]", the port kept unless it is 443. Fails on an API base that is not an
// absolute https URL with a host.
Result<std::string> service_origin_of(std::string_view api_base);

// The configured policy with every script hash source ('sha256-…') added to script-src right
// after 'self'. The meta copy in the start page carries no hashes; the web view enforces both.
Result<std::string> page_policy_header(std::string_view api_base, std::span<const std::string_view> script_hashes);

}  // namespace lumra::shell
