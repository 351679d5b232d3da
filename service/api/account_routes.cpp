// The account's own lifecycle: scheduling its deletion, its status, and changing one's mind.
// These stay open to an account awaiting deletion; everything else refuses it.
#include "service/account/account_rules.hpp"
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

// The phrase is compared byte for byte, so both its case and its spacing must match.
constexpr const char* kConfirmationPhrase = "HAPUS AKUN";
// An account without a password confirms with a Google sign-in at most this long ago, made in
// this very session: the access token presented must be the one that sign-in issued, so a token
// taken from elsewhere confirms nothing.
constexpr std::int64_t kGoogleConfirmationSeconds = 10 * 60;

// True only for a Bearer header whose token the access-token store links to a Google sign-in at
// most ten minutes old. At exactly 600 seconds it still passes, and at 601 it fails. Any other
// scheme, or a token without such a record, confirms nothing.
bool confirmed_by_google(Services& services, const RequestContext& context) {
  std::string_view authorization = context.header(server::http::field::authorization);
  constexpr std::string_view scheme = "Bearer ";
  // The scheme match is case-sensitive and needs the single space. substr on a shorter header just
  // yields a shorter view, which fails the comparison.
  if (authorization.substr(0, scheme.size()) != scheme) return false;
  auto at = services.access_tokens.google_sign_in_at(authorization.substr(scheme.size()));
  return at && services.clock.unix_now() - *at <= kGoogleConfirmationSeconds;
}

Reply google_confirmation_required() {
  return Reply::refuse(
      409, "GOOGLE_CONFIRMATION_REQUIRED",
      "Akun ini masuk lewat Google dan belum memiliki kata sandi. Masuk kembali dengan "
      "Google, lalu ulangi dalam 10 menit, atau buat kata sandi terlebih dahulu.");
}

// account_status is fixed to pending_deletion because every caller passes a status that status()
// or schedule() produced, and both exist only for a pending account.
json::object status_json(const account::DeletionStatus& status) {
  return json::object{{"deletion_scheduled_at", iso8601_utc(status.scheduled_at)},
                      {"days_remaining", status.days_remaining},
                      {"can_cancel", status.can_cancel},
                      {"account_status", "pending_deletion"}};
}

Reply nothing_pending() {
  return Reply::refuse(404, "NO_PENDING_DELETION", "Tidak ada penghapusan akun yang dijadwalkan.");
}

// The checks run in order: the confirmation phrase, then whether the account has a password, then
// the password itself. A malformed request therefore never reaches the throttle or the hash check.
Reply schedule(Services& services, RequestContext& context) {
  const auto& user = context.signed_in_user();
  auto password = text_field(context.body, "password");
  auto confirmation = text_field(context.body, "confirmation");
  if (!confirmation || *confirmation != kConfirmationPhrase) {
    return server::refusals::invalid_input("Teks konfirmasi harus tepat 'HAPUS AKUN'");
  }
  // Without a password to check, a Google sign-in moments ago confirms who is asking.
  if (!user.password_hash) {
    if (!confirmed_by_google(services, context)) return google_confirmation_required();
    auto status = services.deletion.schedule(user);
    return Reply::ok(
        status_json(status),
        "Penghapusan akun dijadwalkan. Anda dapat membatalkannya kapan saja dalam 30 hari.");
  }
  // An empty string is treated like a missing password, giving a 422 before the throttle counts
  // anything.
  if (!password || password->empty()) {
    return server::refusals::invalid_input("Password saat ini wajib diisi untuk verifikasi");
  }
  // Same throttle as sign-in: a stolen access token must not become a password oracle.
  auto admitted = services.sign_in_throttle.begin(user.email, context.remote_address);
  // A caller still waiting after earlier failures gets the throttle's refusal without the password
  // being checked at all.
  if (auto* wait = std::get_if<auth::SignInThrottle::Wait>(&admitted))
    return too_many_attempts(*wait);
  // Each path below marks this attempt as failed or succeeded. A wrong password here therefore
  // counts against the same e-mail and address as a wrong sign-in.
  auto& attempt = std::get<auth::SignInThrottle::Attempt>(admitted);
  if (!services.passwords.verify(*password, *user.password_hash)) {
    attempt.failed();
    return Reply::refuse(403, "INVALID_PASSWORD", "Password saat ini tidak cocok.");
  }
  attempt.succeeded();
  // schedule keeps an existing due date, so repeating this request after a success returns the
  // same date.
  auto status = services.deletion.schedule(user);
  return Reply::ok(status_json(status),
                   "Penghapusan akun dijadwalkan. Anda dapat membatalkannya kapan saja dalam 30 hari.");
}

// An account made through Google sets its first password, confirmed by a fresh Google sign-in.
Reply set_first_password(Services& services, RequestContext& context) {
  // The input is validated before the Google confirmation, so a bad password gets a 422 even
  // without a fresh sign-in.
  const auto& user = context.signed_in_user();
  if (user.password_hash) {
    return Reply::refuse(409, "PASSWORD_ALREADY_SET", "Akun ini sudah memiliki kata sandi.");
  }
  auto password = text_field(context.body, "password");
  if (!password) return server::refusals::invalid_input("Kata sandi wajib diisi.");
  if (auto problem = account::password_problem(*password)) {
    return server::refusals::invalid_input(*problem);
  }
  if (!confirmed_by_google(services, context)) return google_confirmation_required();
  // A false result from the store is reported as the same conflict as the early check.
  if (!services.users.set_first_password_hash(user.id, services.passwords.hash(*password))) {
    return Reply::refuse(409, "PASSWORD_ALREADY_SET", "Akun ini sudah memiliki kata sandi.");
  }
  return Reply::ok(nullptr, "Kata sandi berhasil dibuat.");
}

Reply status(Services& services, RequestContext& context) {
  auto status = services.deletion.status(context.signed_in_user());
  if (!status) return nothing_pending();
  return Reply::ok(status_json(*status));
}

// status is looked up first to tell nothing pending (404) apart from a grace period that has ended
// (409). cancel returning false cannot distinguish the two on its own.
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

// Scheduling and setting a first password run as password-hashing work, since both may verify or
// hash a password. Cancel is a queued write, and status is a plain read.
void add_account_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/account/deletion";
  router.add(verb::post, base, {Access::signed_in, Runs::password_hashing},
             [&services](RequestContext& context) { return schedule(services, context); });
  router.add(verb::post, std::string(kApiPrefix) + "/account/password",
             {Access::signed_in, Runs::password_hashing}, [&services](RequestContext& context) {
               return set_first_password(services, context);
             });
  router.add(verb::get, base, {Access::signed_in},
             [&services](RequestContext& context) { return status(services, context); });
  router.add(verb::post, base + "/cancel", {Access::signed_in, Runs::queued_write},
             [&services](RequestContext& context) { return cancel(services, context); });
}

}  // namespace lumra::service::api
