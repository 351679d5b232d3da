// Short-lived access tokens: compact JWTs signed with HS256 under the service's secret.
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/clock.hpp"

namespace lumra::service::auth {

inline constexpr std::int64_t kAccessTokenSeconds = 15 * 60;

class AccessTokens {
 public:
  AccessTokens(std::string secret, const Clock& clock) : secret_(std::move(secret)), clock_(clock) {}

  // `google_sign_in_at`: the token comes straight from a Google sign-in at that time.
  std::string issue(std::int64_t user_id, std::optional<std::int64_t> google_sign_in_at = {}) const;
  // The user id, when the token is well formed, signed by us, and not expired.
  std::optional<std::int64_t> verify(std::string_view token) const;
  // For a valid token issued by a Google sign-in: when that sign-in happened.
  std::optional<std::int64_t> google_sign_in_at(std::string_view token) const;
  // A key for another use, derived from the same secret, so one setting keeps serving them all.
  std::string derive_key(std::string_view purpose) const;

 private:
  std::optional<boost::json::object> verified_claims(std::string_view token) const;

  std::string secret_;
  const Clock& clock_;
};

}  // namespace lumra::service::auth
