#include "service/auth/sessions.hpp"

#include "service/auth/crypto.hpp"

namespace lumra::service::auth {

namespace {
std::string digest(const std::string& token) { return crypto::hex(crypto::sha256(token)); }
}  // namespace


std::string Sessions::new_refresh_token(std::int64_t user_id, const std::string& family) {
  std::string token = crypto::base64url_encode(crypto::random_bytes(32));
  std::int64_t now = clock_.unix_now();
  refresh_tokens_.insert(user_id, family, digest(token), now, now + kRefreshTokenSeconds);
  return token;
}

IssuedSession Sessions::start(std::int64_t user_id) {
  std::string family = crypto::hex(crypto::random_bytes(16));
  return IssuedSession{user_id, tokens_.issue(user_id), new_refresh_token(user_id, family)};
}

std::optional<IssuedSession> Sessions::rotate(const std::string& refresh_token, RefreshRefusal* why) {
  std::optional<IssuedSession> issued;
  RefreshRefusal refusal = RefreshRefusal::unknown;
  db_.transaction([&] {
    auto record = refresh_tokens_.find_by_hash(digest(refresh_token));
    if (!record) return;
    std::int64_t now = clock_.unix_now();
    if (record->revoked_at) {
      refusal = RefreshRefusal::reused;
      return;
    }
    if (record->used_at || !refresh_tokens_.mark_used(record->id, now)) {
      refusal = RefreshRefusal::reused;
      refresh_tokens_.revoke_family(record->family, now);
      return;
    }
    if (record->expires_at <= now) {
      refusal = RefreshRefusal::expired;
      return;
    }
    issued = IssuedSession{record->user_id, tokens_.issue(record->user_id),
                           new_refresh_token(record->user_id, record->family)};
  });
  if (!issued && why) *why = refusal;
  return issued;
}

void Sessions::end(const std::string& refresh_token) {
  auto record = refresh_tokens_.find_by_hash(digest(refresh_token));
  if (record) refresh_tokens_.revoke_family(record->family, clock_.unix_now());
}

}  // namespace lumra::service::auth
