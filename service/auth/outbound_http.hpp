// The service's own calls to other services (Google's token endpoint and keys), through
// libcurl: no redirects, bounded time, certificate checks on.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/result.hpp"

namespace lumra::service::auth {

struct OutboundResponse {
  long status = 0;
  std::string body;
};

Result<OutboundResponse> http_get(const std::string& url);
// POSTs an application/x-www-form-urlencoded body built from the fields.
Result<OutboundResponse> http_post_form(const std::string& url,
                                        const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace lumra::service::auth
