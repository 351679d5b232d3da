#include "shell/commands/url_allow_list.hpp"

#include <boost/url/parse.hpp>

#include <algorithm>
#include <cctype>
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

std::string service_domain(std::string_view api_base) {
  auto base = boost::urls::parse_uri(api_base);
  return base ? lower(base->encoded_host()) : std::string();
}

bool https_allowed(const boost::urls::url_view& url, const std::string& domain) {
  if (url.has_userinfo()) return false;
  if (url.has_port() && url.port() != "443") return false;
  const std::string host = lower(url.encoded_host());
  if (host.empty()) return false;
  if (host == kGoogleAccountsHost) return true;
  if (domain.empty()) return false;
  return host == domain || (host.size() > domain.size() + 1 && ends_with(host, "." + domain));
}

bool mailto_allowed(const boost::urls::url_view& url, const std::string& domain) {
  if (domain.empty() || url.has_authority()) return false;
  const std::string address = lower(url.encoded_path());
  return ends_with(address, "@" + domain) && address.find('/') == std::string::npos;
}

}  // namespace

bool url_opener_allows(std::string_view text, std::string_view api_base) {
  auto url = boost::urls::parse_uri(text);
  if (!url) return false;
  const std::string scheme = lower(url->scheme());
  const std::string domain = service_domain(api_base);
  if (scheme == "https") return https_allowed(*url, domain);
  if (scheme == "mailto") return mailto_allowed(*url, domain);
  return false;
}

}  // namespace lumra::shell
