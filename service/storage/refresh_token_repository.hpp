// Refresh tokens as stored: digests only, grouped into families (one per sign-in).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/storage/database.hpp"

namespace lumra::service::storage {

struct RefreshTokenRecord {
  std::int64_t id = 0;
  std::int64_t user_id = 0;
  std::string family;
  std::int64_t expires_at = 0;
  std::optional<std::int64_t> used_at;
  std::optional<std::int64_t> revoked_at;
};

class RefreshTokenRepository {
 public:
  explicit RefreshTokenRepository(Database& database) : db_(database) {}

  void insert(std::int64_t user_id, const std::string& family, const std::string& token_hash, std::int64_t created_at,
              std::int64_t expires_at);
  std::optional<RefreshTokenRecord> find_by_hash(const std::string& token_hash);
  // Marks the token rotated; false when another request rotated it first.
  bool mark_used(std::int64_t id, std::int64_t now);
  void revoke_family(const std::string& family, std::int64_t now);
  void remove_expired(std::int64_t now);

 private:
  Database& db_;
};

}  // namespace lumra::service::storage
