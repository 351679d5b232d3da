/*
 * Decides whether a URL may be handed to the system opener, judged against the API base URL.
 * url_opener_allows parses both with Boost.URL and dispatches on the lower-cased scheme: https
 * goes to https_allowed, mailto to mailto_allowed, and anything else, or text that does not parse,
 * is refused. Hosts are compared after lower(), so case never matters. When the base does not
 * parse, only the fixed accounts host stays reachable.
 */
#include "shell/commands/url_allow_list.hpp"

#include <algorithm>
#include <boost/url/parse.hpp>
#include <cctype>
#include <cstdint>
#include <string>

namespace lumra::shell {

namespace {

constexpr std::string_view kGoogleAccountsHost = "accounts.google.com";

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::uint16_t effective_port(const boost::urls::url_view& url) {
  // An empty port (`https://host:/`) is the default one, as a browser reads it.
  if (url.has_port() && !url.port().empty()) return url.port_number();
  return url.scheme_id() == boost::urls::scheme::https ? 443 : 0;
}

bool is_default_port(const boost::urls::url_view& url) {
  return !url.has_port() || url.port().empty() || url.port_number() == 443;
}

// The API base's own origin is the service too, port and all: a local service on
// https://localhost:8443 links to its own pages there.
bool same_origin(const boost::urls::url_view& url, const boost::urls::url_view& base) {
  // Only an https base has an origin here, so an http base never matches, even at the same host
  // and port.
  return lower(base.scheme()) == "https" &&
         lower(url.encoded_host()) == lower(base.encoded_host()) &&
         effective_port(url) == effective_port(base);
}

bool https_allowed(const boost::urls::url_view& url, const boost::urls::url_view* base) {
  if (url.has_userinfo()) return false;
  const std::string host = lower(url.encoded_host());
  if (host.empty()) return false;
  if (base != nullptr && same_origin(url, *base)) return true;
  if (!is_default_port(url)) return false;
  if (host == kGoogleAccountsHost) return true;
  if (base == nullptr) return false;
  const std::string domain = lower(base->encoded_host());
  // With domain example.org (11 characters), a.example.org (13 > 12) passes, .example.org (12)
  // fails the length check, and badexample.org fails ends_with because the dot is required.
  return host == domain || (host.size() > domain.size() + 1 && ends_with(host, "." + domain));
}

// One address at the service domain itself, as the page's own pattern reads it.
bool mailto_allowed(const boost::urls::url_view& url, const boost::urls::url_view* base) {
  if (base == nullptr || url.has_authority()) return false;
  const std::string address = lower(url.encoded_path());
  const std::string suffix = "@" + lower(base->encoded_host());
  // A bare @domain has an empty local part and is refused.
  if (!ends_with(address, suffix) || address.size() == suffix.size()) return false;
  const std::string_view local(address.data(), address.size() - suffix.size());
  return local.find_first_of("@/ \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

bool url_opener_allows(std::string_view text, std::string_view api_base) {
  auto url = boost::urls::parse_uri(text);
  if (!url) return false;
  auto parsed_base = boost::urls::parse_uri(api_base);
  // A null base means no service domain, which also turns off every mailto address.
  const boost::urls::url_view* base = parsed_base ? &*parsed_base : nullptr;
  const std::string scheme = lower(url->scheme());
  if (scheme == "https") return https_allowed(*url, base);
  if (scheme == "mailto") return mailto_allowed(*url, base);
  return false;
}

}  // namespace lumra::shell
