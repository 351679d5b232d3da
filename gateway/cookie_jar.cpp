/*
 * Keeps session cookies in one vector and answers which of them a request URL should carry. store
 * parses a Set-Cookie value with parse_set_cookie, fixes its domain, path and expiry against the
 * URL it answered, replaces any cookie with the same name, domain and path, and purges expired
 * entries. cookies_for filters by expiry, host, path and scheme and orders the result. Time comes
 * from the injected clock, cut to whole seconds, and a running creation counter gives the
 * tie-break order for sending.
 */
#include "gateway/cookie_jar.hpp"

#include <algorithm>

#include "gateway/ascii.hpp"
#include "gateway/set_cookie.hpp"

namespace lumra::network {
namespace {

std::string request_host(boost::urls::url_view url) { return lower_ascii(url.host_address()); }

std::string request_path(boost::urls::url_view url) {
  const std::string path(url.encoded_path());
  return path.empty() ? "/" : path;
}

// An address host may match only a Domain equal to itself, never a dotted suffix of it.
bool is_ip_address(boost::urls::url_view url) {
  const auto type = url.host_type();
  return type == boost::urls::host_type::ipv4 || type == boost::urls::host_type::ipv6 ||
         type == boost::urls::host_type::ipvfuture;
}

// Section 5.1.3; `host_is_name` rules out matching a suffix of an IP address.
bool domain_matches(std::string_view host, std::string_view domain, bool host_is_name) {
  // Host "api.example.com" matches "example.com" because the character before the suffix is '.',
  // while "xapi.test" does not match "api.test".
  if (host == domain) return true;
  return host_is_name && host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

// Section 5.1.4.
std::string default_path(std::string_view uri_path) {
  // Drops the last segment: "/x/y/z" gives "/x/y" and "/api" gives "/". A path not starting with
  // '/' also gives "/".
  if (uri_path.empty() || uri_path.front() != '/') return "/";
  const std::size_t last = uri_path.rfind('/');
  if (last == 0) return "/";
  return std::string(uri_path.substr(0, last));
}

bool path_matches(std::string_view request, std::string_view cookie) {
  // A cookie path "/api" matches "/api/v1" but not "/apix", and a cookie path ending in '/'
  // matches anything under it. When starts_with succeeds and the two differ, the request is
  // longer, so index cookie.size() exists.
  if (request == cookie) return true;
  if (!request.starts_with(cookie)) return false;
  return cookie.back() == '/' || request[cookie.size()] == '/';
}

Instant expiry_of(const SetCookie& parsed, Instant now) {
  // Max-Age wins over Expires (section 5.3 step 3).
  if (parsed.max_age) {
    // A zero or negative Max-Age makes the cookie already expired.
    if (*parsed.max_age <= 0) return earliest_instant;
    // Comparing against the seconds left before latest_instant keeps now + max_age from
    // overflowing. Max-Age=3600 at 07:05:00 gives 08:05:00.
    const std::int64_t room = (latest_instant - now).count();
    return *parsed.max_age >= room ? latest_instant : now + std::chrono::seconds(*parsed.max_age);
  }
  // Only reached with Expires set, since store calls this only when Max-Age or Expires exists.
  return std::clamp(*parsed.expires, earliest_instant, latest_instant);
}

}  // namespace

Clock system_clock() {
  return [] { return std::chrono::system_clock::now(); };
}

CookieJar::CookieJar(Clock clock) : clock_(std::move(clock)) {}

Instant CookieJar::now() const {
  // Cut to whole seconds so that expiries compare with the clock at Instant's resolution.
  return std::chrono::time_point_cast<std::chrono::seconds>(clock_());
}

bool CookieJar::store(std::string_view set_cookie, boost::urls::url_view request_url) {
  auto parsed = parse_set_cookie(set_cookie);
  // An unparseable value leaves the jar untouched.
  if (!parsed) return false;
  const Instant now = this->now();
  const std::string host = request_host(request_url);

  Cookie cookie;
  cookie.name = std::move(parsed->name);
  cookie.value = std::move(parsed->value);
  if (parsed->max_age || parsed->expires) cookie.expires = expiry_of(*parsed, now);

  // Without a public-suffix list, a single-label Domain ("org", "localhost") is the one
  // public suffix we can recognise: it becomes host-only when it is the host itself and is
  // refused otherwise, as the storage model says for public suffixes.
  if (parsed->domain && parsed->domain->find('.') == std::string::npos) {
    if (*parsed->domain != host) return false;
    parsed->domain.reset();
  }
  if (parsed->domain) {
    // For an address host, host_is_name is false, so the Domain must equal the host exactly.
    if (!domain_matches(host, *parsed->domain, !is_ip_address(request_url))) return false;
    // A Domain equal to the host itself still makes a domain cookie (it then reaches
    // subdomains too); only a missing Domain makes it host-only.
    cookie.domain_kind = CookieDomain::suffix;
    cookie.domain = *parsed->domain;
  } else {
    cookie.domain_kind = CookieDomain::host_only;
    cookie.domain = host;
  }

  cookie.path_from_attribute = parsed->path.has_value();
  cookie.path = parsed->path ? *parsed->path : default_path(request_path(request_url));
  cookie.secure = parsed->secure;
  cookie.http_only = parsed->http_only;
  cookie.partitioned = parsed->partitioned;
  cookie.same_site = parsed->same_site;
  cookie.max_age = parsed->max_age;
  cookie.expires_attribute = parsed->expires;

  bool changed = false;
  // The counter advances even when a replacement then keeps the older cookie's creation number.
  cookie.creation = next_creation_++;
  // Name, domain and path form the identity; erasing a match keeps at most one cookie per
  // identity.
  const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& old) {
    return old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path;
  });
  if (same != cookies_.end()) {
    cookie.creation = same->creation;
    cookies_.erase(same);
    changed = true;
  }
  // Every store also purges all expired cookies, so dead entries do not pile up.
  std::erase_if(cookies_, [&](const Cookie& c) { return c.expires && *c.expires <= now; });
  // An already expired cookie is never stored. store then reports true only if it removed a
  // same-identity cookie: Max-Age=0 with the stored path deletes it, while another path changes
  // nothing.
  if (cookie.expires && *cookie.expires <= now) return changed;
  cookies_.push_back(std::move(cookie));
  return true;
}

CookiePairs CookieJar::cookies_for(boost::urls::url_view url) const {
  const Instant now = this->now();
  const std::string host = request_host(url);
  const std::string path = request_path(url);
  const bool host_is_name = !is_ip_address(url);
  const bool secure_channel = url.scheme_id() == boost::urls::scheme::https;

  std::vector<const Cookie*> matching;
  for (const Cookie& c : cookies_) {
    // Expired cookies are skipped here but not removed, as this method is const.
    if (c.expires && *c.expires <= now) continue;
    bool domain_ok = false;
    switch (c.domain_kind) {
      case CookieDomain::host_only:
        domain_ok = host == c.domain;
        break;
      case CookieDomain::suffix:
        domain_ok = domain_matches(host, c.domain, host_is_name);
        break;
      // These kinds come only from a saved jar and never match any request.
      case CookieDomain::not_present:
      case CookieDomain::empty:
        break;
    }
    // Secure cookies go only over https.
    if (!domain_ok || !path_matches(path, c.path) || (c.secure && !secure_channel)) continue;
    matching.push_back(&c);
  }
  // Longest path first, then lower creation number, so a cookie at "/api" is listed before one at
  // "/".
  std::stable_sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
    if (a->path.size() != b->path.size()) return a->path.size() > b->path.size();
    return a->creation < b->creation;
  });
  CookiePairs pairs;
  pairs.reserve(matching.size());
  for (const Cookie* c : matching) pairs.emplace_back(c->name, c->value);
  return pairs;
}

void CookieJar::insert(Cookie cookie) {
  if (cookie.expires && *cookie.expires <= now()) return;
  // The loaded cookie gets a fresh creation number, so among equal paths the send order follows
  // load order. No same-identity check is made here.
  cookie.creation = next_creation_++;
  cookies_.push_back(std::move(cookie));
}

std::vector<Cookie> CookieJar::live_cookies() const {
  const Instant now = this->now();
  std::vector<Cookie> live;
  for (const Cookie& c : cookies_) {
    // A cookie without an expiry lasts for the session and is always included.
    if (!c.expires || *c.expires > now) live.push_back(c);
  }
  return live;
}

}  // namespace lumra::network
