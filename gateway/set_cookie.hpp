// One Set-Cookie value taken apart (RFC 6265 section 5.2): the name and value, and the
// attributes the storage model and the saved form care about, the last of each name winning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gateway/cookie_date.hpp"

namespace lumra::network {

struct SetCookie {
  std::string name;
  std::string value;
  std::optional<Instant> expires;       // a parseable Expires
  std::optional<std::int64_t> max_age;  // a well-formed Max-Age, in seconds
  std::optional<std::string> domain;    // non-empty, leading dot removed, lower case
  std::optional<std::string> path;      // only a value starting with "/"
  bool path_attribute_seen = false;     // any Path, valid or not (it still means default path)
  bool secure = false;
  bool http_only = false;
  bool partitioned = false;
  std::optional<std::string> same_site;  // "Strict", "Lax" or "None"
};

// Nothing for a value the storage model ignores entirely (no "=", or an empty name).
std::optional<SetCookie> parse_set_cookie(std::string_view text);

}  // namespace lumra::network
