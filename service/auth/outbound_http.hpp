// The service's own calls to other services (Google's token endpoint and keys), through
// libcurl: no redirects, bounded time, certificate checks on. The time limit is short: a
// learner is waiting, and a service that does not answer within seconds is not coming back.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/result.hpp"

namespace lumra::service::auth {

struct OutboundResponse {
  long status = 0;
  std::string body;
};

// Fails (with a sentence) when no answer came within `timeout`, connecting included.
Result<OutboundResponse> http_get(const std::string& url, std::chrono::milliseconds timeout);
// POSTs an application/x-www-form-urlencoded body built from the fields.
Result<OutboundResponse> http_post_form(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
    std::chrono::milliseconds timeout);

}  // namespace lumra::service::auth
