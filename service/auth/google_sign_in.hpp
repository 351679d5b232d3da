// Desktop Google sign-in, server side: the desktop app hands over the authorization code
// and its PKCE verifier; we redeem them at the token endpoint and accept the ID token only
// after checking its RS256 signature against Google's published keys, its issuer,
// audience, expiry and that the e-mail is verified.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/core/result.hpp"
#include "service/clock.hpp"
#include "service/settings.hpp"

namespace lumra::service::auth {

struct GoogleIdentity {
  std::string subject;
  std::string email;  // lower case
  std::string name;
};

class GoogleSignIn {
 public:
  GoogleSignIn(GoogleSettings settings, const Clock& clock) : settings_(std::move(settings)), clock_(clock) {}

  bool enabled() const { return settings_.enabled(); }
  const std::string& client_id() const { return settings_.client_id; }

  Result<GoogleIdentity> exchange(const std::string& code, const std::string& code_verifier,
                                  const std::string& redirect_uri);
  Result<GoogleIdentity> verify_id_token(const std::string& id_token);

 private:
  // The JWKS key for `kid`, fetching the key set when it is not cached or is stale.
  Result<boost::json::object> key_for(const std::string& kid);

  GoogleSettings settings_;
  const Clock& clock_;
  std::mutex keys_mutex_;
  boost::json::array keys_;
  std::int64_t keys_fetched_at_ = 0;
};

}  // namespace lumra::service::auth
