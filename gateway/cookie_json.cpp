/*
 * Converts a cookie jar to a JSON array of records and back again. Writing turns each live cookie
 * that has an expiry into a record: the cookie rebuilt as Set-Cookie text, plus separate path,
 * domain and expires fields. Reading parses the text and rebuilds each record through
 * record_from_json. It then inserts all the cookies into a new jar that runs on the caller's
 * clock. Name, value and flags come from the raw text through parse_set_cookie; path, domain and
 * expiry come from the record's own fields.
 */
#include "gateway/cookie_json.hpp"

#include <boost/json.hpp>

#include "gateway/set_cookie.hpp"

namespace lumra::network {
namespace json = boost::json;

namespace {

// Every parse failure in jar_from_json reports this same message, so the caller cannot tell which
// record was at fault.
const char* const malformed = "Berkas sesi tidak sah.";

// Host-only and suffix domains become one-key objects carrying the domain; the other two kinds
// become bare strings.
json::value domain_to_json(const Cookie& c) {
  switch (c.domain_kind) {
    case CookieDomain::host_only:
      return json::object{{"HostOnly", c.domain}};
    case CookieDomain::suffix:
      return json::object{{"Suffix", c.domain}};
    case CookieDomain::not_present:
      return "NotPresent";
    case CookieDomain::empty:
      return "Empty";
  }
  // Reached only if domain_kind holds none of the four values; the JSON null written then is
  // rejected by domain_from_json.
  return nullptr;
}

bool domain_from_json(const json::value& value, Cookie& c) {
  if (const auto* text = value.if_string()) {
    if (*text == "NotPresent") {
      c.domain_kind = CookieDomain::not_present;
      return true;
    }
    if (*text == "Empty") {
      c.domain_kind = CookieDomain::empty;
      return true;
    }
    return false;
  }
  const auto* object = value.if_object();
  // Exactly one key is allowed, so {"HostOnly":"a","x":1} fails.
  if (object == nullptr || object->size() != 1) return false;
  const auto& [key, inner] = *object->begin();
  const auto* host = inner.if_string();
  if (host == nullptr) return false;
  if (key == "HostOnly") {
    c.domain_kind = CookieDomain::host_only;
  } else if (key == "Suffix") {
    c.domain_kind = CookieDomain::suffix;
  } else {
    return false;
  }
  c.domain = std::string(*host);
  return true;
}

// "SessionEnd" clears the expiry, but jar_to_json never writes it because it skips cookies without
// an expiry.
bool expires_from_json(const json::value& value, Cookie& c) {
  if (const auto* text = value.if_string()) {
    if (*text != "SessionEnd") return false;
    c.expires.reset();
    return true;
  }
  const auto* object = value.if_object();
  if (object == nullptr || object->size() != 1) return false;
  const auto* at = object->if_contains("AtUtc");
  if (at == nullptr || !at->is_string()) return false;
  // The record is accepted only if parse_utc_instant yields a time.
  c.expires = parse_utc_instant(at->get_string());
  return c.expires.has_value();
}

// The path is stored as a pair [path, came-from-attribute], e.g. ["/api", true].
bool path_from_json(const json::value& value, Cookie& c) {
  const auto* array = value.if_array();
  if (array == nullptr || array->size() != 2 || !(*array)[0].is_string() ||
      !(*array)[1].is_bool()) {
    return false;
  }
  c.path = std::string((*array)[0].get_string());
  c.path_from_attribute = (*array)[1].get_bool();
  return true;
}

std::optional<Cookie> record_from_json(const json::value& value) {
  const auto* record = value.if_object();
  if (record == nullptr) return std::nullopt;
  const auto* raw = record->if_contains("raw_cookie");
  const auto* path = record->if_contains("path");
  const auto* domain = record->if_contains("domain");
  const auto* expires = record->if_contains("expires");
  if (raw == nullptr || path == nullptr || domain == nullptr || expires == nullptr ||
      !raw->is_string()) {
    return std::nullopt;
  }
  auto parsed = parse_set_cookie(raw->get_string());
  if (!parsed) return std::nullopt;
  Cookie c;
  c.name = std::move(parsed->name);
  c.value = std::move(parsed->value);
  c.secure = parsed->secure;
  c.http_only = parsed->http_only;
  c.partitioned = parsed->partitioned;
  c.same_site = parsed->same_site;
  c.max_age = parsed->max_age;
  c.expires_attribute = parsed->expires;
  // Where it is sent and until when comes from the record's own fields, not the raw text.
  if (!path_from_json(*path, c) || !domain_from_json(*domain, c) ||
      !expires_from_json(*expires, c)) {
    return std::nullopt;
  }
  return c;
}

}  // namespace

// Path is written only when it came from an attribute, and Domain only for suffix domains. For
// example, a secure cookie a=1 with suffix domain example.org gives "a=1; Secure;
// Domain=example.org".
std::string raw_cookie(const Cookie& c) {
  std::string out = c.name + "=" + c.value;
  if (c.http_only) out += "; HttpOnly";
  if (c.same_site) out += "; SameSite=" + *c.same_site;
  if (c.partitioned) out += "; Partitioned";
  if (c.secure) out += "; Secure";
  if (c.path_from_attribute) out += "; Path=" + c.path;
  if (c.domain_kind == CookieDomain::suffix) out += "; Domain=" + c.domain;
  if (c.max_age) out += "; Max-Age=" + std::to_string(*c.max_age);
  if (c.expires_attribute) out += "; Expires=" + format_http_date(*c.expires_attribute);
  return out;
}

std::string jar_to_json(const CookieJar& jar) {
  json::array records;
  for (const Cookie& c : jar.live_cookies()) {
    // Session cookies have no expiry and are never saved.
    if (!c.expires) continue;
    json::object record;
    record["raw_cookie"] = raw_cookie(c);
    record["path"] = json::array{json::value(c.path), json::value(c.path_from_attribute)};
    record["domain"] = domain_to_json(c);
    record["expires"] = json::object{{"AtUtc", format_utc_instant(*c.expires)}};
    records.push_back(std::move(record));
  }
  return json::serialize(records);
}

Result<CookieJar> jar_from_json(std::string_view text, Clock clock) {
  boost::system::error_code error;
  const json::value parsed = json::parse(text, error);
  // Rejects both unparsable text and any top level that is not an array.
  if (error || !parsed.is_array()) return fail(malformed);
  std::vector<Cookie> cookies;
  for (const json::value& value : parsed.get_array()) {
    auto cookie = record_from_json(value);
    if (!cookie) return fail(malformed);
    cookies.push_back(std::move(*cookie));
  }
  // The jar is built only after every record has parsed, so a failure never leaves a partly filled
  // jar.
  CookieJar jar(std::move(clock));
  for (Cookie& c : cookies) jar.insert(std::move(c));
  return jar;
}

}  // namespace lumra::network
