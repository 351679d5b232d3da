/*
 * Builds the Content-Security-Policy header for HTML pages from the API base and the embedded
 * scripts' hash sources. service_origin_of reduces the base to host and optional port;
 * page_policy_header turns that into an exact and a wildcard-subdomain https source for img-src
 * and media-src, and appends each hash after 'self' in script-src.
 */
#include "shell/assets/page_policy.hpp"

#include <boost/url/parse.hpp>

namespace lumra::shell {

Result<std::string> service_origin_of(std::string_view api_base) {
  auto parsed = boost::urls::parse_absolute_uri(api_base);
  if (!parsed || parsed->scheme_id() != boost::urls::scheme::https || parsed->encoded_host().empty())
    return fail("API base is not an https URL: " + std::string(api_base));
  std::string authority(parsed->encoded_host());
  if (parsed->has_port() && parsed->port() != "443" && !parsed->port().empty()) {
    authority += ':';
    authority += parsed->port();
  }
  return authority;
}

Result<std::string> page_policy_header(std::string_view api_base, std::span<const std::string_view> script_hashes) {
  auto authority = service_origin_of(api_base);
  if (!authority) return fail(authority.error());
  const std::string service = "https://" + *authority + " https://*." + *authority;

  std::string script_src = "'self'";
  for (std::string_view hash : script_hashes) {
    script_src += ' ';
    script_src += hash;
  }

  return "default-src 'self'; script-src " + script_src +
         "; style-src 'self' 'unsafe-inline'; font-src 'self'; img-src 'self' data: " + service +
         " http://localhost:* http://127.0.0.1:* asset: http://asset.localhost; media-src 'self' " + service +
         " http://localhost:* http://127.0.0.1:*; connect-src 'self' ipc: http://ipc.localhost; frame-src 'none'; "
         "object-src 'none'";
}

}  // namespace lumra::shell
