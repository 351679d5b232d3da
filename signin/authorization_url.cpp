/*
 * Builds the three pieces of the browser sign-in request. The first is a form-only check on the
 * client id. The second is the loopback redirect URI for a bound port. The third is the
 * authorization URL: it parses the endpoint as an absolute URI, form-encodes the eight parameters
 * in a fixed order and puts them after any query the endpoint already carried.
 */
#include "signin/authorization_url.hpp"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "signin/google.hpp"
#include "signin/urlencoded.hpp"

namespace lumra::oauth {

bool is_valid_client_id(std::string_view client_id) {
  // The lower bound is the suffix's own length, so the bare suffix passes. The upper bound of 256
  // is inclusive.
  if (client_id.size() < google::kClientIdSuffix.size() || client_id.size() > 256) return false;
  if (!client_id.ends_with(google::kClientIdSuffix)) return false;
  for (char c : client_id) {
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::string redirect_uri(std::uint16_t port) {
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

Result<std::string> authorization_url(std::string_view endpoint,
                                      const AuthorizationRequest& request) {
  auto parsed = boost::urls::parse_absolute_uri(endpoint);
  if (!parsed) return fail("Alamat masuk Google tidak sah.");
  boost::urls::url url(*parsed);

  std::string query = form_urlencode({
      {"client_id", std::string(request.client_id)},
      {"redirect_uri", std::string(request.redirect_uri)},
      {"response_type", "code"},
      {"scope", std::string(google::kScope)},
      {"code_challenge", std::string(request.code_challenge)},
      {"code_challenge_method", "S256"},
      {"state", std::string(request.state)},
      {"prompt", "select_account"},
  });
  // An endpoint that already carries a query keeps it; ours is appended after it.
  if (url.has_query() && !url.encoded_query().empty()) {
    // If an endpoint ends in a bare `?`, it has a query that is empty, so this step is skipped and
    // the query is replaced by ours alone.
    query = std::string(url.encoded_query()) + "&" + query;
  }
  // The serializer only writes unreserved characters, `%`, `+`, `=` and `&`, all of which a
  // query may carry as they are.
  url.set_encoded_query(query);
  return std::string(url.buffer());
}

}  // namespace lumra::oauth
