// The saved form of the jar: a compact JSON array, one record per persistent cookie
// ({"raw_cookie", "path", "domain", "expires"}, keys in that order).
#pragma once

#include <string>
#include <string_view>

#include "gateway/cookie_jar.hpp"
#include "platform/core/result.hpp"

namespace lumra::network {

// Only cookies with an expiry still ahead are written; session cookies stay in memory.
std::string jar_to_json(const CookieJar& jar);

// All or nothing: one malformed record rejects the whole text. Expired records are dropped.
Result<CookieJar> jar_from_json(std::string_view text, Clock clock);

// The cookie in Set-Cookie syntax, attributes in a fixed order.
std::string raw_cookie(const Cookie& cookie);

}  // namespace lumra::network
