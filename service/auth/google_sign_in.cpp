/*
 * Completes a desktop Google sign-in. exchange() posts the authorization code and PKCE verifier to
 * the token endpoint and passes the returned ID token to verify_id_token(). That method checks the
 * token's shape and RS256 header, gets the signing key through key_for() and verifies the
 * signature. It then checks the issuer, audience, time window and e-mail claims. key_for() shares
 * one cached key set among threads under keys_mutex_, with at most one fetch in flight while the
 * others wait on keys_fetched_.
 */
#include "service/auth/google_sign_in.hpp"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <algorithm>
#include <memory>

#include "service/auth/crypto.hpp"
#include "service/auth/outbound_http.hpp"

namespace lumra::service::auth {

namespace json = boost::json;

namespace {
// Keys are trusted for an hour after a successful fetch. Tokens may be up to 60 seconds past exp,
// or before iat, to absorb clock differences.
constexpr std::int64_t kKeyCacheSeconds = 60 * 60;
constexpr std::int64_t kClockSkewSeconds = 60;
const char* const kIssuers[] = {"https://accounts.google.com", "accounts.google.com"};

constexpr const char* kUnreachable = "Layanan Google tidak dapat dihubungi.";

GoogleError rejected() {
  return {GoogleError::Kind::rejected, "Login Google tidak dapat diverifikasi. Silakan coba lagi."};
}
GoogleError unreachable() { return {GoogleError::Kind::unreachable, kUnreachable}; }
// bad_answer carries the same message as unreachable, so the learner sees the same text; only the
// kind differs.
GoogleError bad_answer() { return {GoogleError::Kind::bad_answer, kUnreachable}; }

std::optional<json::object> parse_object(std::string_view text) {
  boost::system::error_code ec;
  json::value value = json::parse(text, ec);
  if (ec || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

std::string string_field(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// An RSA public key from the JWK's base64url modulus and exponent.
std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> rsa_key(const std::string& n64, const std::string& e64) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> none(nullptr, EVP_PKEY_free);
  auto n = crypto::base64url_decode(n64);
  auto e = crypto::base64url_decode(e64);
  // An empty or undecodable modulus or exponent gives a null key, which verify_id_token treats as
  // a rejected token.
  if (!n || !e || n->empty() || e->empty()) return none;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn_n(
      BN_bin2bn(reinterpret_cast<const unsigned char*>(n->data()), static_cast<int>(n->size()), nullptr), BN_free);
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn_e(
      BN_bin2bn(reinterpret_cast<const unsigned char*>(e->data()), static_cast<int>(e->size()), nullptr), BN_free);
  std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> builder(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
  if (!bn_n || !bn_e || !builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, bn_n.get()) ||
      !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, bn_e.get())) {
    return none;
  }
  std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(builder.get()),
                                                                  OSSL_PARAM_free);
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
      EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), EVP_PKEY_CTX_free);
  EVP_PKEY* key = nullptr;
  // The key is built from parameters as a public key only. Any failing step returns null, so no
  // half-built key is returned.
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
      EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
    return none;
  }
  return {key, EVP_PKEY_free};
}

bool verify_rs256(EVP_PKEY* key, std::string_view signed_part, const std::string& signature) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Only a return of exactly 1 counts as success; any other result fails the check.
  return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
         EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(signed_part.data()), signed_part.size()) == 1;
}

bool audience_matches(const json::value* aud, const std::string& client_id) {
  if (!aud) return false;
  if (aud->is_string()) return aud->as_string() == client_id;
  // Several audiences are accepted only when ours is the sole one.
  if (aud->is_array()) {
    const auto& list = aud->as_array();
    return list.size() == 1 && list[0].is_string() && list[0].as_string() == client_id;
  }
  return false;
}

std::optional<std::int64_t> number(const json::object& claims, std::string_view key) {
  const auto* value = claims.if_contains(key);
  if (!value) return std::nullopt;
  if (value->is_int64()) return value->as_int64();
  if (value->is_uint64()) return static_cast<std::int64_t>(value->as_uint64());
  // Numeric claims are accepted in any JSON number form; a fractional time is truncated toward
  // zero.
  if (value->is_double()) return static_cast<std::int64_t>(value->as_double());
  return std::nullopt;
}
}  // namespace

GoogleResult<GoogleIdentity> GoogleSignIn::exchange(const std::string& code,
                                                    const std::string& code_verifier,
                                                    const std::string& redirect_uri) {
  std::vector<std::pair<std::string, std::string>> form{{"grant_type", "authorization_code"},
                                                        {"code", code},
                                                        {"code_verifier", code_verifier},
                                                        {"redirect_uri", redirect_uri},
                                                        {"client_id", settings_.client_id}};
  if (!settings_.client_secret.empty()) form.emplace_back("client_secret", settings_.client_secret);
  auto response = http_post_form(settings_.token_endpoint, form, settings_.timeout);
  if (!response) return unreachable();
  // Google refuses a bad code with a 4xx; a 5xx is Google having trouble, not the learner.
  if (response->status >= 500) return bad_answer();
  if (response->status != 200) return rejected();
  auto body = parse_object(response->body);
  // A 200 whose body is not a JSON object, or that has no id_token, is treated as a refusal rather
  // than a bad answer.
  if (!body) return rejected();
  std::string id_token = string_field(*body, "id_token");
  if (id_token.empty()) return rejected();
  return verify_id_token(id_token);
}

std::optional<json::object> GoogleSignIn::cached_key(const std::string& kid) const {
  for (const auto& key : keys_) {
    if (key.is_object() && string_field(key.as_object(), "kid") == kid) return key.as_object();
  }
  return std::nullopt;
}

GoogleResult<json::object> GoogleSignIn::key_for(const std::string& kid) {
  std::unique_lock lock(keys_mutex_);
  // Each pass rereads the clock, and a cached key is used only while the set is under an hour old.
  // A kid missing from a set fetched under 60 seconds ago is refused without asking Google. For a
  // set fetched at 1000, an unknown kid is refused at 1030 and triggers a fetch at 1060.
  for (;;) {
    std::int64_t now = clock_.unix_now();
    bool fresh = now - keys_fetched_at_ < kKeyCacheSeconds;
    if (fresh) {
      if (auto key = cached_key(kid)) return *key;
    }
    // Google rotates keys; an unknown kid is a reason to look again (at most once a minute).
    if (fresh && now - keys_fetched_at_ < 60) return rejected();
    // Another thread is fetching. Waiting until the fetch counter moves past the value seen now
    // tells a real completion apart from a spurious wakeup. After the wait, this fails if that
    // fetch failed, or loops to look in the new set.
    if (!fetching_) break;
    std::uint64_t awaited = fetches_done_;
    keys_fetched_.wait(lock, [&] { return fetches_done_ != awaited; });
    if (last_fetch_failed_) return unreachable();
  }
  // Setting fetching_ before unlocking makes threads that arrive later wait instead of starting a
  // second fetch.
  fetching_ = true;
  lock.unlock();
  auto response = http_get(settings_.jwks_url, settings_.timeout);
  std::optional<json::object> body;
  if (response && response->status == 200) body = parse_object(response->body);
  bool usable = body && body->if_contains("keys") && (*body)["keys"].is_array();
  lock.lock();
  fetching_ = false;
  ++fetches_done_;
  // The counter moves and waiters are woken whether or not the fetch was usable. On failure, keys_
  // and keys_fetched_at_ keep their previous values.
  last_fetch_failed_ = !usable;
  if (usable) {
    keys_ = std::move((*body)["keys"].as_array());
    keys_fetched_at_ = clock_.unix_now();
  }
  keys_fetched_.notify_all();
  // A missing response is checked first, so a timeout reads as unreachable, while a non-200 status
  // or a malformed body reads as bad_answer.
  if (!response) return unreachable();
  if (!usable) return bad_answer();
  if (auto key = cached_key(kid)) return *key;
  return rejected();
}

GoogleResult<GoogleIdentity> GoogleSignIn::verify_id_token(const std::string& id_token) {
  auto first = id_token.find('.');
  auto second = first == std::string::npos ? std::string::npos : id_token.find('.', first + 1);
  if (second == std::string::npos || id_token.find('.', second + 1) != std::string::npos)
    return rejected();

  auto header_text = crypto::base64url_decode(std::string_view(id_token).substr(0, first));
  auto header = header_text ? parse_object(*header_text) : std::nullopt;
  // Only RS256 is accepted, so a header asking for any other algorithm never reaches key lookup.
  if (!header || string_field(*header, "alg") != "RS256") return rejected();
  std::string kid = string_field(*header, "kid");
  if (kid.empty()) return rejected();

  auto found = key_for(kid);
  if (auto* error = std::get_if<GoogleError>(&found)) return *error;
  const auto& jwk = std::get<json::object>(found);
  if (string_field(jwk, "kty") != "RSA") return rejected();
  auto key = rsa_key(string_field(jwk, "n"), string_field(jwk, "e"));
  auto signature = crypto::base64url_decode(std::string_view(id_token).substr(second + 1));
  // The signature covers the header and payload segments exactly as they appear in the token,
  // before any decoding.
  if (!key || !signature || !verify_rs256(key.get(), std::string_view(id_token).substr(0, second), *signature)) {
    return rejected();
  }

  auto payload = crypto::base64url_decode(std::string_view(id_token).substr(first + 1, second - first - 1));
  auto claims = payload ? parse_object(*payload) : std::nullopt;
  if (!claims) return rejected();
  std::string issuer = string_field(*claims, "iss");
  if (std::none_of(std::begin(kIssuers), std::end(kIssuers), [&](const char* i) { return issuer == i; })) {
    return rejected();
  }
  if (!audience_matches(claims->if_contains("aud"), settings_.client_id)) return rejected();
  std::int64_t now = clock_.unix_now();
  auto expires = number(*claims, "exp");
  // With exp 1000, the token is accepted up to now 1059 and refused from 1060. iat may lie up to
  // 60 seconds ahead of now, and a token without iat passes that check.
  if (!expires || *expires + kClockSkewSeconds <= now) return rejected();
  if (auto issued = number(*claims, "iat"); issued && *issued - kClockSkewSeconds > now)
    return rejected();

  const auto* verified = claims->if_contains("email_verified");
  // email_verified counts only when it is the boolean true or the string "true"; anything else,
  // including its absence, means unverified.
  bool email_verified = verified && ((verified->is_bool() && verified->as_bool()) ||
                                     (verified->is_string() && verified->as_string() == "true"));
  GoogleIdentity identity{string_field(*claims, "sub"), string_field(*claims, "email"), string_field(*claims, "name")};
  if (identity.subject.empty() || identity.email.empty()) return rejected();
  // An unverified e-mail gets a message of its own but is still of kind rejected. This check comes
  // only after subject and e-mail are known to be present.
  if (!email_verified)
    return GoogleError{GoogleError::Kind::rejected, "Email akun Google Anda belum terverifikasi."};
  // Lowered byte by byte with std::tolower so that email is stored in lower case; multi-byte
  // characters are not case-folded as a whole.
  std::transform(identity.email.begin(), identity.email.end(), identity.email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return identity;
}

}  // namespace lumra::service::auth
