/*
 * Stores refresh-token rows through the shared Database, one statement per method with `?` values
 * bound in order. A token is found by its hash, rotated once by mark_used, revoked with its whole
 * family, and deleted once expired.
 */
#include "service/storage/refresh_token_repository.hpp"

namespace lumra::service::storage {

void RefreshTokenRepository::insert(std::int64_t user_id, const std::string& family, const std::string& token_hash,
                                    std::int64_t created_at, std::int64_t expires_at) {
  db_.execute(
      "INSERT INTO refresh_tokens (user_id, family, token_hash, created_at, expires_at) VALUES (?, ?, ?, ?, ?)",
      {user_id, family, token_hash, created_at, expires_at});
}

std::optional<RefreshTokenRecord> RefreshTokenRepository::find_by_hash(const std::string& token_hash) {
  auto row = db_.query_one(
      "SELECT id, user_id, family, expires_at, used_at, revoked_at FROM refresh_tokens WHERE token_hash = ?",
      {token_hash});
  if (!row) return std::nullopt;
  return RefreshTokenRecord{row->integer(0), row->integer(1), row->text(2),
                            row->integer(3), row->optional_integer(4), row->optional_integer(5)};
}

bool RefreshTokenRepository::mark_used(std::int64_t id, std::int64_t now) {
  // Only the first of two concurrent rotations matches `used_at IS NULL` and changes a row; the
  // second, or any on a revoked token, gets false.
  return db_.execute("UPDATE refresh_tokens SET used_at = ? WHERE id = ? AND used_at IS NULL AND revoked_at IS NULL",
                     {now, id}) > 0;
}

void RefreshTokenRepository::revoke_family(const std::string& family, std::int64_t now) {
  // Rows already revoked keep their first revocation time.
  db_.execute("UPDATE refresh_tokens SET revoked_at = ? WHERE family = ? AND revoked_at IS NULL", {now, family});
}

void RefreshTokenRepository::remove_expired(std::int64_t now) {
  // Strictly less: a token expiring exactly at `now` stays.
  db_.execute("DELETE FROM refresh_tokens WHERE expires_at < ?", {now});
}

}  // namespace lumra::service::storage
