// The session cookie jar: the storage model of RFC 6265 (section 5.3) and the Cookie header
// it yields for a request (section 5.4). Not thread-safe: the gateway holds its lock around it.
#pragma once

#include <boost/url/url_view.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gateway/cookie_date.hpp"

namespace lumra::network {

// The jar asks this for "now"; tests fix it.
using Clock = std::function<std::chrono::system_clock::time_point()>;

enum class CookieDomain {
  host_only,    // sent to exactly `domain`
  suffix,       // sent to `domain` and its subdomains
  not_present,  // only ever read from a saved jar; matches no request
  empty,        // likewise
};

struct Cookie {
  std::string name;
  std::string value;
  CookieDomain domain_kind = CookieDomain::host_only;
  std::string domain;
  std::string path;
  bool path_from_attribute = false;
  std::optional<Instant> expires;  // none: the cookie ends with the session
  bool secure = false;
  bool http_only = false;
  // Kept only to write the cookie back out the way it was received.
  bool partitioned = false;
  std::optional<std::string> same_site;
  std::optional<std::int64_t> max_age;
  std::optional<Instant> expires_attribute;

  std::uint64_t creation = 0;  // order of creation; a replacement keeps the original's
};

using CookiePairs = std::vector<std::pair<std::string, std::string>>;

Clock system_clock();

class CookieJar {
 public:
  explicit CookieJar(Clock clock = system_clock());

  // Stores one Set-Cookie value received in answer to `request_url`. An already expired value
  // removes the stored cookie of the same name, domain and path. True when the jar changed.
  bool store(std::string_view set_cookie, boost::urls::url_view request_url);

  // The name/value pairs to send to `url`, longest path first, then oldest first.
  CookiePairs cookies_for(boost::urls::url_view url) const;

  // For loading a saved jar: takes the cookie as it is, unless it has already expired.
  void insert(Cookie cookie);

  // Every cookie not yet expired, in the jar's own order (the order of arrival).
  std::vector<Cookie> live_cookies() const;

  Instant now() const;

 private:
  Clock clock_;
  std::vector<Cookie> cookies_;
  std::uint64_t next_creation_ = 0;
};

}  // namespace lumra::network
