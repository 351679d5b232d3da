// The account's own lifecycle: scheduling its deletion, its status, and changing one's mind.
// These stay open to an account awaiting deletion; everything else refuses it.
#include "service/api/common.hpp"
#include "service/api/routes.hpp"
#include "service/time_format.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Runs;
using server::Reply;
using server::RequestContext;
using server::http::verb;

namespace {

constexpr const char* kConfirmationPhrase = "HAPUS AKUN";

json::object status_json(const account::DeletionStatus& status) {
  return json::object{{"deletion_scheduled_at", iso8601_utc(status.scheduled_at)},
                      {"days_remaining", status.days_remaining},
                      {"can_cancel", status.can_cancel},
                      {"account_status", "pending_deletion"}};
}

Reply nothing_pending() {
  return Reply::refuse(404, "NO_PENDING_DELETION", "Tidak ada penghapusan akun yang dijadwalkan.");
}

Reply schedule(Services& services, RequestContext& context) {
  const auto& user = context.signed_in_user();
  auto password = text_field(context.body, "password");
  auto confirmation = text_field(context.body, "confirmation");
  if (!confirmation || *confirmation != kConfirmationPhrase) {
    return server::refusals::invalid_input("Teks konfirmasi harus tepat 'HAPUS AKUN'");
  }
  if (!password || password->empty()) {
    return server::refusals::invalid_input("Password saat ini wajib diisi untuk verifikasi");
  }
  if (!user.password_hash) {
    return Reply::refuse(409, "PASSWORD_NOT_SET",
                         "Akun ini masuk lewat Google dan belum memiliki kata sandi, sehingga penghapusan belum dapat "
                         "diverifikasi. Hubungi pengelola Lumra.");
  }
  // Same throttle as sign-in: a stolen access token must not become a password oracle.
  auto admitted = services.sign_in_throttle.begin(user.email, context.remote_address);
  if (auto* wait = std::get_if<auth::SignInThrottle::Wait>(&admitted))
    return too_many_attempts(*wait);
  auto& attempt = std::get<auth::SignInThrottle::Attempt>(admitted);
  if (!services.passwords.verify(*password, *user.password_hash)) {
    attempt.failed();
    return Reply::refuse(403, "INVALID_PASSWORD", "Password saat ini tidak cocok.");
  }
  attempt.succeeded();
  auto status = services.deletion.schedule(user);
  return Reply::ok(status_json(status),
                   "Penghapusan akun dijadwalkan. Anda dapat membatalkannya kapan saja dalam 30 hari.");
}

Reply status(Services& services, RequestContext& context) {
  auto status = services.deletion.status(context.signed_in_user());
  if (!status) return nothing_pending();
  return Reply::ok(status_json(*status));
}

Reply cancel(Services& services, RequestContext& context) {
  const auto& user = context.signed_in_user();
  auto status = services.deletion.status(user);
  if (!status) return nothing_pending();
  if (!services.deletion.cancel(user)) {
    return Reply::refuse(409, "DELETION_GRACE_ENDED",
                         "Masa pembatalan 30 hari telah berakhir. Akun telah memasuki proses penghapusan permanen.");
  }
  return Reply::ok(json::object{{"deletion_cancelled", true}, {"account_status", "active"}},
                   "Penghapusan akun berhasil dibatalkan.");
}

}  // namespace

void add_account_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/account/deletion";
  router.add(verb::post, base, {Access::signed_in, Runs::password_hashing},
             [&services](RequestContext& context) { return schedule(services, context); });
  router.add(verb::get, base, {Access::signed_in},
             [&services](RequestContext& context) { return status(services, context); });
  router.add(verb::post, base + "/cancel", {Access::signed_in, Runs::queued_write},
             [&services](RequestContext& context) { return cancel(services, context); });
}

}  // namespace lumra::service::api
