/*
 * Splits one Set-Cookie header value into a SetCookie. parse_set_cookie takes the name and value
 * from before the first semicolon, then hands each later semicolon-separated attribute to
 * apply_attribute. That function overwrites the matching field, so a later attribute of the same
 * name replaces an earlier one. Unrecognised names, and values that fail their own parse, leave
 * the cookie unchanged.
 */
#include "gateway/set_cookie.hpp"

#include <limits>

#include "gateway/ascii.hpp"

namespace lumra::network {
namespace {

// "-"? DIGIT+; anything else is ignored. Out-of-range values saturate.
std::optional<std::int64_t> parse_max_age(std::string_view value) {
  if (value.empty()) return std::nullopt;
  const bool negative = value.front() == '-';
  std::string_view digits = negative ? value.substr(1) : value;
  // A lone "-" has no digits and is rejected.
  if (digits.empty()) return std::nullopt;
  std::int64_t result = 0;
  // Once result reaches this cap it stops growing, so result * 10 + 9 never overflows; a value of
  // twenty nines comes back near the cap instead of failing.
  constexpr std::int64_t cap = std::numeric_limits<std::int64_t>::max() / 10 - 10;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (result < cap) result = result * 10 + (c - '0');
  }
  return negative ? -result : result;
}

void apply_attribute(SetCookie& cookie, std::string_view name, std::string_view value) {
  if (iequals_ascii(name, "expires")) {
    if (auto date = parse_cookie_date(value)) cookie.expires = date;
  } else if (iequals_ascii(name, "max-age")) {
    if (auto seconds = parse_max_age(value)) cookie.max_age = seconds;
  } else if (iequals_ascii(name, "domain")) {
    if (value.empty()) return;  // behaviour undefined; ignoring it is what browsers do
    if (value.front() == '.') value.remove_prefix(1);
    cookie.domain = lower_ascii(value);
  } else if (iequals_ascii(name, "path")) {
    cookie.path_attribute_seen = true;
    if (!value.empty() && value.front() == '/') {
      cookie.path = std::string(value);
    } else {
      // An invalid Path still replaces an earlier valid one.
      cookie.path.reset();  // the default path, as if none were given
    }
  } else if (iequals_ascii(name, "secure")) {
    cookie.secure = true;
  } else if (iequals_ascii(name, "httponly")) {
    cookie.http_only = true;
  } else if (iequals_ascii(name, "partitioned")) {
    cookie.partitioned = true;
  } else if (iequals_ascii(name, "samesite")) {
    // An unknown SameSite value keeps whatever an earlier SameSite set; a match stores the
    // canonical spelling.
    for (const char* known : {"Strict", "Lax", "None"}) {
      if (iequals_ascii(value, known)) cookie.same_site = known;
    }
  }
}

}  // namespace

std::optional<SetCookie> parse_set_cookie(std::string_view text) {
  const std::size_t semicolon = text.find(';');
  const std::string_view pair = text.substr(0, semicolon);
  const std::size_t equals = pair.find('=');
  // With no "=" in the pair the whole header is dropped; an empty value after "=" is allowed.
  if (equals == std::string_view::npos) return std::nullopt;
  SetCookie cookie;
  cookie.name = std::string(trim_blanks(pair.substr(0, equals)));
  cookie.value = std::string(trim_blanks(pair.substr(equals + 1)));
  if (cookie.name.empty()) return std::nullopt;

  std::string_view rest =
      semicolon == std::string_view::npos ? std::string_view{} : text.substr(semicolon + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view av = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::size_t eq = av.find('=');
    const std::string_view name = trim_blanks(av.substr(0, eq));
    // A bare attribute such as "Secure" gets an empty value. For example, "a=b; Secure;
    // Max-Age=60" yields name a, value b, secure set and max_age 60.
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : trim_blanks(av.substr(eq + 1));
    apply_attribute(cookie, name, value);
  }
  return cookie;
}

}  // namespace lumra::network
