// Cookie dates: the forgiving parser every browser agrees on (RFC 6265 section 5.1.1), the
// HTTP date form used when a cookie is written back out, and the UTC instant of the saved jar.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumra::network {

using Instant = std::chrono::sys_seconds;

// The latest instant a cookie may carry: the end of year 9999 keeps every written date
// four digits wide.
inline constexpr Instant latest_instant{std::chrono::seconds(253402300799)};
// The earliest: an already-expired cookie gets this.
inline constexpr Instant earliest_instant{std::chrono::seconds(-11644473600)};  // 1601-01-01

std::optional<Instant> parse_cookie_date(std::string_view text);

// "Wed, 21 Oct 2015 07:28:00 GMT"
std::string format_http_date(Instant instant);

// "2030-01-31T08:05:00Z"; reading also takes a fractional second.
std::string format_utc_instant(Instant instant);
std::optional<Instant> parse_utc_instant(std::string_view text);

}  // namespace lumra::network
