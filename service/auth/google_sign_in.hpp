// Desktop Google sign-in, server side: the desktop app hands over the authorization code
// and its PKCE verifier; we redeem them at the token endpoint and accept the ID token only
// after checking its RS256 signature against Google's published keys, its issuer,
// audience, expiry and that the e-mail is verified.
#pragma once

#include <boost/json.hpp>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <variant>

#include "service/clock.hpp"
#include "service/auth/google_settings.hpp"

namespace lumra::service::auth {

struct GoogleIdentity {
  std::string subject;
  std::string email;  // lower case
  std::string name;
};

// Why a sign-in did not go through: Google (or the person) said no, Google could not be
// reached in time, or it answered something that is not a proper answer.
struct GoogleError {
  enum class Kind { rejected, unreachable, bad_answer };
  Kind kind;
  std::string message;
};
template <class T>
using GoogleResult = std::variant<T, GoogleError>;

class GoogleSignIn {
 public:
  GoogleSignIn(GoogleSettings settings, const Clock& clock) : settings_(std::move(settings)), clock_(clock) {}

  bool enabled() const { return settings_.enabled(); }
  const std::string& client_id() const { return settings_.client_id; }

  GoogleResult<GoogleIdentity> exchange(const std::string& code, const std::string& code_verifier,
                                        const std::string& redirect_uri);
  GoogleResult<GoogleIdentity> verify_id_token(const std::string& id_token);

 private:
  // The JWKS key for `kid`, fetching the key set when it is not cached or is stale. The fetch
  // runs outside the lock: sign-ins whose key is cached never wait for it, and those that need
  // the same fetch wait for its outcome instead of each asking Google again.
  GoogleResult<boost::json::object> key_for(const std::string& kid);
  std::optional<boost::json::object> cached_key(const std::string& kid) const;  // lock held

  GoogleSettings settings_;
  const Clock& clock_;
  std::mutex keys_mutex_;
  std::condition_variable keys_fetched_;
  boost::json::array keys_;
  std::int64_t keys_fetched_at_ = 0;
  bool fetching_ = false;
  std::uint64_t fetches_done_ = 0;
  bool last_fetch_failed_ = false;
};

}  // namespace lumra::service::auth
