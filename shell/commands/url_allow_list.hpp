// The second gate before the system opens a URL: the page checks its own list first.
#pragma once

#include <string_view>

namespace lumra::shell {

// HTTPS on the service's domain or any subdomain of it, HTTPS on Google's accounts host, and
// mail addresses at the service's domain. The domain is the host of the API base.
bool url_opener_allows(std::string_view url, std::string_view api_base);

}  // namespace lumra::shell
