// Where the service reaches Google for desktop sign-in, and as whom.
#pragma once

#include <chrono>
#include <string>

namespace lumra::service::auth {

struct GoogleSettings {
  std::string client_id;  // empty: desktop Google sign-in is off
  std::string client_secret;
  std::string token_endpoint = "https://oauth2.googleapis.com/token";
  std::string jwks_url = "https://www.googleapis.com/oauth2/v3/certs";
  // How long one call to Google may take before the sign-in is answered "unreachable".
  std::chrono::milliseconds timeout{5000};

  bool enabled() const { return !client_id.empty(); }
};

}  // namespace lumra::service::auth
