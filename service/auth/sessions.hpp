// Sign-in sessions: an access token plus a refresh token that is rotated on every use.
// A refresh token presented a second time means it was copied; the whole family it
// belongs to is then revoked, signing out both the thief and the owner. The one exception is
// a retry: a client whose answer was lost sends the same token again, so the token rotated
// a moment ago, whose successor is still unused, gets that same successor once more.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/auth/access_tokens.hpp"
#include "service/clock.hpp"
#include "service/storage/database.hpp"
#include "service/storage/refresh_token_repository.hpp"

namespace lumra::service::auth {

inline constexpr std::int64_t kRefreshTokenSeconds = 30LL * 24 * 60 * 60;
inline constexpr std::int64_t kRefreshRetrySeconds = 30;

struct IssuedSession {
  std::int64_t user_id = 0;
  std::string access_token;
  std::string refresh_token;
};

enum class RefreshRefusal { unknown, expired, reused };

class Sessions {
 public:
  Sessions(storage::Database& database, const AccessTokens& tokens, const Clock& clock)
      : db_(database),
        refresh_tokens_(database),
        tokens_(tokens),
        clock_(clock),
        successor_key_(tokens.derive_key("refresh-successor")) {}

  // `through_google`: the access token records the Google sign-in (refreshed ones do not).
  IssuedSession start(std::int64_t user_id, bool through_google = false);
  // A new pair for a valid refresh token, or why not.
  std::optional<IssuedSession> rotate(const std::string& refresh_token, RefreshRefusal* why = nullptr);
  // Ends the family the token belongs to; unknown tokens are ignored.
  void end(const std::string& refresh_token);
  // Drops refresh tokens past their expiry; they can only ever be refused.
  void prune_expired();

 private:
  void store(std::int64_t user_id, const std::string& family, const std::string& token);
  // The token that replaces `token`: derived from it, so a retry can be answered with the same
  // one without keeping any refresh token in the clear.
  std::string successor_of(const std::string& token) const;

  storage::Database& db_;
  storage::RefreshTokenRepository refresh_tokens_;
  const AccessTokens& tokens_;
  const Clock& clock_;
  std::string successor_key_;
};

}  // namespace lumra::service::auth
