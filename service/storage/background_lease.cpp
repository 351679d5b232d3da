/*
 * Claims or renews a named lease in one transaction: a seed row first, then a conditional
 * takeover.
 */
#include "service/storage/background_lease.hpp"

namespace lumra::service::storage {

bool BackgroundLease::claim(std::int64_t now_s, std::chrono::seconds length) {
  bool claimed = false;
  db_.transaction([&] {
    db_.execute("INSERT INTO background_leases (name, holder, until_s) VALUES (?, ?, 0) ON CONFLICT (name) DO NOTHING",
                {name_, holder_});
    // The row is taken when its time ran out (a fresh seed row has until_s 0) or it is already
    // ours; exactly one changed row means held.
    claimed = db_.execute("UPDATE background_leases SET holder = ?, until_s = ? WHERE name = ? AND (until_s <= ? OR "
                          "holder = ?)",
                          {holder_, now_s + length.count(), name_, now_s, holder_}) == 1;
  });
  return claimed;
}

}  // namespace lumra::service::storage
