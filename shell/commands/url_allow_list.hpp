// The second gate before the system opens a URL: the page checks its own list first.
#pragma once

#include <string_view>

namespace lumra::shell {

// The page's own gate follows the same rule, and both are tested against one table
// (test-data/outside-links): HTTPS on the API base's own origin, port included; HTTPS on the
// service's domain (the API base's host) or any subdomain of it, and on Google's accounts host,
// on the default port; mail addresses at the service's domain. No user name or password.
bool url_opener_allows(std::string_view url, std::string_view api_base);

}  // namespace lumra::shell
