// E-mail and password accounts: registration, sign-in, token refresh, sign-out, and who
// is signed in.
#include "service/account/account_rules.hpp"
#include "service/api/common.hpp"
#include "service/api/routes.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Runs;
using server::Reply;
using server::RequestContext;
using server::http::verb;

namespace {

Reply too_many_registrations() {
  return Reply::refuse(429, "TOO_MANY_REGISTRATIONS",
                       "Terlalu banyak pendaftaran dari alamat ini. Silakan coba lagi nanti.")
      .with_header("Retry-After",
                   std::to_string(std::chrono::seconds(kRegistrationWindow).count()));
}

Reply wrong_credentials() {
  return Reply::refuse(401, "INVALID_CREDENTIALS", "Email atau kata sandi tidak cocok.");
}

// Validation runs from cheapest to costliest: missing fields, then the name, email and password
// rules, then the duplicate lookup, then the per-address limit, and only then the password hash.
// Requests that fail early never reach `admit` or the hasher.
Reply register_account(Services& services, RequestContext& context) {
  auto name = text_field(context.body, "name");
  auto email_text = text_field(context.body, "email");
  auto password = text_field(context.body, "password");
  if (!name || !email_text || !password) {
    return server::refusals::invalid_input("Nama, email, dan kata sandi wajib diisi.");
  }
  // `account_name` returns either the accepted name or an error text, and a rejected name is
  // refused with that rule's own message.
  auto trimmed = account::account_name(*name);
  if (!trimmed) return server::refusals::invalid_input(trimmed.error());
  // Only the normalised email is looked up and stored. `sign_in` normalises in the same way, so
  // the two compare equal.
  auto email = account::normalise_email(*email_text);
  if (!email) return server::refusals::invalid_input("Format email tidak valid.");
  if (auto problem = account::password_problem(*password))
    return server::refusals::invalid_input(*problem);

  const auto taken = [] {
    return Reply::refuse(409, "EMAIL_TAKEN", "Email sudah terdaftar. Silakan masuk atau gunakan email lain.");
  };
  // This early check spares a hash for an address that is already taken. The catch below still
  // covers two requests racing past it.
  if (services.users.find_by_email(*email)) return taken();
  // Each registration costs a bcrypt hash; one address may not keep the hashing busy.
  if (!services.registrations_per_address.admit(context.remote_address))
    return too_many_registrations();
  // The password is hashed only after the address has been admitted, and the plain text goes no
  // further than `hash`.
  storage::NewUser user{*trimmed, *email, services.passwords.hash(*password), std::nullopt};
  try {
    auto created = services.users.create(user, services.clock.unix_now());
    return Reply::ok(user_json(created), "Pendaftaran berhasil. Silakan masuk.", 201);
  } catch (const storage::ConstraintError&) {
    return taken();  // registered by a parallel request a moment ago
  }
}

Reply sign_in(Services& services, RequestContext& context) {
  auto email_text = text_field(context.body, "email");
  auto password = text_field(context.body, "password");
  // Empty strings are refused here too, unlike registration, where the account rules judge them.
  if (!email_text || !password || email_text->empty() || password->empty()) {
    return server::refusals::invalid_input("Email dan kata sandi wajib diisi.");
  }
  auto email = account::normalise_email(*email_text);
  // The throttle is keyed by the normalised email when it parses and by the raw text otherwise, so
  // malformed addresses are still counted per address and remote host.
  auto admitted =
      services.sign_in_throttle.begin(email ? *email : *email_text, context.remote_address);
  // `begin` yields either a `Wait` or an `Attempt`. Nothing below runs for a throttled request.
  if (auto* wait = std::get_if<auth::SignInThrottle::Wait>(&admitted))
    return too_many_attempts(*wait);
  auto& attempt = std::get<auth::SignInThrottle::Attempt>(admitted);

  std::optional<storage::UserRecord> user;
  if (email) user = services.users.find_by_email(*email);
  // An account whose deletion is due is erased now and then treated as absent, so it can no longer
  // sign in.
  if (user && services.deletion.erase_if_due(*user)) user.reset();
  bool accepted = false;
  // A missing account, an account without a password hash and a wrong password all end in the same
  // `wrong_credentials` reply. The else branch still hands the password to the password service.
  if (user && user->password_hash) {
    accepted = services.passwords.verify(*password, *user->password_hash);
  } else {
    services.passwords.verify_nothing(*password);
  }
  if (!accepted) {
    attempt.failed();
    return wrong_credentials();
  }
  // `accepted` can be true only inside the branch where `user` exists, so dereferencing `user`
  // below is sound.
  attempt.succeeded();
  return session_reply(services.sessions.start(user->id), *user, "Berhasil masuk.");
}

Reply refresh(Services& services, RequestContext& context) {
  auto token = context.cookie(kRefreshCookie);
  if (!token || token->empty()) {
    return Reply::refuse(401, "REFRESH_MISSING", "Sesi tidak ditemukan. Silakan masuk kembali.");
  }
  // `rotate` writes the reason into `why` when it refuses. It stays `unknown` otherwise, which
  // maps to `REFRESH_INVALID` below.
  auth::RefreshRefusal why = auth::RefreshRefusal::unknown;
  auto session = services.sessions.rotate(*token, &why);
  std::optional<storage::UserRecord> user;
  if (session) user = services.users.find_by_id(session->user_id);
  // A session can rotate and its user still be refused, when that user's deletion falls due now.
  if (user && services.deletion.erase_if_due(*user)) user.reset();
  if (!session || !user) {
    // A reused token and any other failure get distinct codes. Both replies also clear the refresh
    // cookie so the browser stops sending it.
    Reply refusal = why == auth::RefreshRefusal::reused
                        ? Reply::refuse(401, "REFRESH_REUSED", "Sesi ini sudah tidak berlaku. Silakan masuk kembali.")
                        : Reply::refuse(401, "REFRESH_INVALID", "Sesi Anda telah berakhir. Silakan masuk kembali.");
    return refusal.with_header("Set-Cookie", refresh_cookie_removal());
  }
  return session_reply(*session, *user, "Sesi diperbarui.");
}

Reply sign_out(Services& services, RequestContext& context) {
  // Sign-out succeeds even without a cookie. Whenever the reply goes out, the cookie is cleared.
  if (auto token = context.cookie(kRefreshCookie); token && !token->empty()) services.sessions.end(*token);
  return Reply::ok(nullptr, "Anda telah keluar.").with_header("Set-Cookie", refresh_cookie_removal());
}

}  // namespace

void add_auth_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/auth";
  // `bind` turns each free handler into a router callback that holds `services` by reference, so
  // `services` must outlive the router.
  auto bind = [&services](Reply (*handler)(Services&, RequestContext&)) {
    return [&services, handler](RequestContext& context) { return handler(services, context); };
  };
  // Registration and sign-in are marked as password-hashing work, and refresh and sign-out as
  // queued writes. `/me` needs only a signed-in user.
  router.add(verb::post, base + "/register", {Access::open, Runs::password_hashing},
             bind(register_account));
  router.add(verb::post, base + "/login", {Access::open, Runs::password_hashing}, bind(sign_in));
  router.add(verb::post, base + "/refresh", {Access::open, Runs::queued_write}, bind(refresh));
  router.add(verb::post, base + "/logout", {Access::open, Runs::queued_write}, bind(sign_out));
  router.add(verb::get, base + "/me", {Access::signed_in},
             [](RequestContext& context) { return Reply::ok(user_json(context.signed_in_user())); });
}

}  // namespace lumra::service::api
