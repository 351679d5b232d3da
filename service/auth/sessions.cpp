/*
 * Issues refresh tokens that are stored only as hex SHA-256 digests and grouped in families, one
 * family per sign-in. rotate runs in one transaction. It refuses unknown, revoked and expired
 * tokens; for a valid token it marks the token used and stores its successor, an HMAC of the token
 * under a key from tokens_.derive_key. A used token is answered again only as a retry within
 * kRefreshRetrySeconds while its successor is untouched. Otherwise its whole family is revoked, as
 * end also does.
 */
#include "service/auth/sessions.hpp"

#include "service/auth/crypto.hpp"

namespace lumra::service::auth {

namespace {
std::string digest(const std::string& token) { return crypto::hex(crypto::sha256(token)); }
}  // namespace

void Sessions::store(std::int64_t user_id, const std::string& family, const std::string& token) {
  std::int64_t now = clock_.unix_now();
  refresh_tokens_.insert(user_id, family, digest(token), now, now + kRefreshTokenSeconds);
}

std::string Sessions::successor_of(const std::string& token) const {
  return crypto::base64url_encode(crypto::hmac_sha256(successor_key_, token));
}

IssuedSession Sessions::start(std::int64_t user_id, bool through_google) {
  std::string family = crypto::hex(crypto::random_bytes(16));
  std::string token = crypto::base64url_encode(crypto::random_bytes(32));
  store(user_id, family, token);
  auto google_at = through_google ? std::optional<std::int64_t>(clock_.unix_now()) : std::nullopt;
  return IssuedSession{user_id, tokens_.issue(user_id, google_at), token};
}

std::optional<IssuedSession> Sessions::rotate(const std::string& refresh_token, RefreshRefusal* why) {
  std::optional<IssuedSession> issued;
  RefreshRefusal refusal = RefreshRefusal::unknown;
  db_.transaction([&] {
    auto record = refresh_tokens_.find_by_hash(digest(refresh_token));
    // An unknown token leaves the refusal at unknown and revokes nothing.
    if (!record) return;
    std::int64_t now = clock_.unix_now();
    if (record->revoked_at) {
      refusal = RefreshRefusal::reused;
      return;
    }
    std::string successor = successor_of(refresh_token);
    // Because the successor is derived rather than random, a retry can recompute it and look it up
    // by its digest.
    if (record->used_at) {
      // A retry of the rotation just made: the same successor, as long as nobody has used it.
      auto next = now - *record->used_at <= kRefreshRetrySeconds
                      ? refresh_tokens_.find_by_hash(digest(successor))
                      : std::nullopt;
      if (next && !next->used_at && !next->revoked_at && next->expires_at > now) {
        issued = IssuedSession{record->user_id, tokens_.issue(record->user_id), successor};
        return;
      }
      refusal = RefreshRefusal::reused;
      refresh_tokens_.revoke_family(record->family, now);
      return;
    }
    if (record->expires_at <= now) {
      refusal = RefreshRefusal::expired;
      return;
    }
    // If mark_used reports failure, the token is handled as reused and its family is revoked.
    if (!refresh_tokens_.mark_used(record->id, now)) {
      refusal = RefreshRefusal::reused;
      refresh_tokens_.revoke_family(record->family, now);
      return;
    }
    store(record->user_id, record->family, successor);
    issued = IssuedSession{record->user_id, tokens_.issue(record->user_id), successor};
  });
  // why is written only on refusal and is left untouched on success.
  if (!issued && why) *why = refusal;
  return issued;
}

void Sessions::prune_expired() { refresh_tokens_.remove_expired(clock_.unix_now()); }

void Sessions::end(const std::string& refresh_token) {
  auto record = refresh_tokens_.find_by_hash(digest(refresh_token));
  if (record) refresh_tokens_.revoke_family(record->family, clock_.unix_now());
}

}  // namespace lumra::service::auth
