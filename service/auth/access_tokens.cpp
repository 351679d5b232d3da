/*
 * Issues and checks the service's access tokens as three base64url segments (header, JSON claims,
 * HMAC-SHA256 signature) joined by dots. issue() builds the claims from the clock and signs header
 * plus payload under the secret. verified_claims() is the one gate that checks shape, header,
 * signature and expiry; verify() and google_sign_in_at() only read fields from what it returns.
 * derive_key() reuses the same secret for other keys by adding a purpose tag to the HMAC input.
 */
#include "service/auth/access_tokens.hpp"

#include <boost/json.hpp>

#include "service/auth/crypto.hpp"

namespace lumra::service::auth {

namespace json = boost::json;

namespace {
// {"alg":"HS256","typ":"JWT"}, encoded once.
const std::string& header_segment() {
  // A function-local static is built once, in a thread-safe way. Verification compares against
  // this same string byte for byte, so issued and accepted headers cannot drift apart.
  static const std::string segment = crypto::base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  return segment;
}
}  // namespace

std::string AccessTokens::issue(std::int64_t user_id,
                                std::optional<std::int64_t> google_sign_in_at) const {
  std::int64_t now = clock_.unix_now();
  // exp is iat plus 900 seconds: a token issued at 1000 expires at 1900.
  json::object claims{{"sub", std::to_string(user_id)}, {"iat", now}, {"exp", now + kAccessTokenSeconds},
                      {"typ", "access"}};
  if (google_sign_in_at) claims["gat"] = *google_sign_in_at;
  std::string signing_input = header_segment() + "." + crypto::base64url_encode(json::serialize(claims));
  return signing_input + "." + crypto::base64url_encode(crypto::hmac_sha256(secret_, signing_input));
}

std::optional<json::object> AccessTokens::verified_claims(std::string_view token) const {
  auto first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  auto second = token.find('.', first + 1);
  // Exactly two dots are required, so "a.b" and "a.b.c.d" are both refused.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return std::nullopt;
  // Only our own fixed header is accepted: no algorithm negotiation, no "none".
  if (token.substr(0, first) != header_segment()) return std::nullopt;

  // The signature is checked before the payload is decoded, so unsigned input never reaches the
  // JSON parser.
  auto signature = crypto::base64url_decode(token.substr(second + 1));
  std::string expected = crypto::hmac_sha256(secret_, token.substr(0, second));
  if (!signature || !crypto::equal_constant_time(*signature, expected)) return std::nullopt;

  auto payload = crypto::base64url_decode(token.substr(first + 1, second - first - 1));
  if (!payload) return std::nullopt;
  boost::system::error_code ec;
  json::value claims = json::parse(*payload, ec);
  if (ec || !claims.is_object()) return std::nullopt;
  const auto& object = claims.as_object();
  const auto* exp = object.if_contains("exp");
  const auto* typ = object.if_contains("typ");
  if (!exp || !exp->is_int64() || !typ || *typ != "access") return std::nullopt;
  // Expiry is exclusive: with exp 1900 the token still passes at 1899 and fails from 1900 on.
  if (clock_.unix_now() >= exp->as_int64()) return std::nullopt;
  return object;
}

std::optional<std::int64_t> AccessTokens::verify(std::string_view token) const {
  auto claims = verified_claims(token);
  if (!claims) return std::nullopt;
  const auto* sub = claims->if_contains("sub");
  if (!sub || !sub->is_string()) return std::nullopt;
  try {
    std::size_t used = 0;
    std::string id_text(sub->as_string());
    std::int64_t id = std::stoll(id_text, &used);
    // stoll must use all of sub, so "12x" (used stops at 2) is refused, as are ids of zero or
    // below. Text that is not numeric or is out of range throws and ends in the catch.
    if (used != id_text.size() || id <= 0) return std::nullopt;
    return id;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::int64_t> AccessTokens::google_sign_in_at(std::string_view token) const {
  auto claims = verified_claims(token);
  const auto* at = claims ? claims->if_contains("gat") : nullptr;
  if (!at || !at->is_int64()) return std::nullopt;
  return at->as_int64();
}

std::string AccessTokens::derive_key(std::string_view purpose) const {
  return crypto::hmac_sha256(secret_, "lumra-key:" + std::string(purpose));
}

}  // namespace lumra::service::auth
