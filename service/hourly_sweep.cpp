#include "service/hourly_sweep.hpp"

#include "service/storage/background_lease.hpp"

namespace lumra::service {

namespace {
constexpr auto kInterval = std::chrono::hours(1);
// Short of the interval, so the next hour's wake-up finds the lease free again.
constexpr auto kLease = kInterval - std::chrono::minutes(5);
}  // namespace

std::chrono::milliseconds HourlySweep::sweep() {
  try {
    storage::BackgroundLease lease(database_, "hourly-sweep", instance_id_);
    if (!lease.claim(clock_.unix_now(), kLease)) return kInterval;
    if (int erased = services_.deletion.purge_due(); erased > 0) {
      report_("akun dihapus setelah masa tunggu: " + std::to_string(erased));
    }
    services_.sessions.prune_expired();
    services_.sign_in_throttle.prune();
    services_.registrations_per_address.prune();
    services_.learning.sessions.prune_abandoned(clock_.unix_now());
  } catch (const std::exception& error) {
    // Storage out of reach (locked, full): the next hour tries again.
    report_(std::string("galat saat pembersihan berkala: ") + error.what());
  }
  return kInterval;
}

}  // namespace lumra::service
