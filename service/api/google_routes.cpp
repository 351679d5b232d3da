// Desktop Google sign-in: the configuration the app checks before it opens the browser,
// and the exchange of the code it brings back.
#include <algorithm>
#include <variant>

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

// RFC 7636: 43 to 128 unreserved characters.
bool valid_code_verifier(const std::string& verifier) {
  // isalnum gets an unsigned char, because a negative char value would be undefined for it. A
  // 64-character verifier passes, while a 6-character one fails on length.
  return verifier.size() >= 43 && verifier.size() <= 128 && std::all_of(verifier.begin(), verifier.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
         });
}

// Installed apps receive the code on a loopback address; anything else is not our app.
bool loopback_redirect(const std::string& uri) {
  // rfind(prefix, 0) == 0 is a starts-with test. Each prefix ends in ':', so a port must follow. A
  // matching URI is still refused at 512 characters or more.
  for (const char* prefix : {"http://127.0.0.1:", "http://[::1]:", "http://localhost:"}) {
    if (uri.rfind(prefix, 0) == 0) return uri.size() < 512;
  }
  return false;
}

std::string display_name(const auth::GoogleIdentity& identity) {
  // The name is cut to its first 300 bytes.
  if (!identity.name.empty()) return identity.name.substr(0, 300);
  // With no name, the part of the e-mail before '@' is used. With no '@', find gives npos and the
  // whole e-mail is used.
  return identity.email.substr(0, identity.email.find('@'));
}

// The account for this Google identity: found by subject, else by verified e-mail (and then
// linked), else created as a learner. Linking by e-mail is refused for an administrator (a
// Google account must never open administration on its own) and for an account already linked
// to another Google identity (whose link is never replaced).
std::variant<storage::UserRecord, Reply> account_for(Services& services,
                                                     const auth::GoogleIdentity& identity) {
  // Already-linked accounts are found without opening a transaction.
  if (auto user = services.users.find_by_google_sub(identity.subject)) return *user;
  std::variant<storage::UserRecord, Reply> result = Reply{};
  services.database.transaction([&] {
    // Looked up again inside the transaction, so an account linked or created by a concurrent
    // sign-in since the first lookup is found instead of being duplicated.
    if (auto user = services.users.find_by_google_sub(identity.subject)) {
      result = *user;
    } else if (auto by_email = services.users.find_by_email(identity.email)) {
      if (by_email->role == "admin") {
        result = Reply::refuse(
            403, "GOOGLE_LINK_NOT_ALLOWED",
            "Akun administrator tidak dapat masuk dengan Google. Silakan masuk dengan email dan "
            "kata sandi.");
      } else if (by_email->google_sub ||
                 !services.users.link_google(by_email->id, identity.subject)) {
        result = Reply::refuse(
            409, "GOOGLE_ACCOUNT_CONFLICT",
            "Email ini sudah tertaut dengan akun Google lain. Silakan masuk dengan akun Google "
            "tersebut atau dengan kata sandi.");
      } else {
        // Updates the returned copy so it matches the link just stored.
        by_email->google_sub = identity.subject;
        result = *by_email;
      }
    } else {
      // A new account gets no password; its only sign-in is through this Google subject.
      result = services.users.create(
          storage::NewUser{display_name(identity), identity.email, std::nullopt, identity.subject},
          services.clock.unix_now());
    }
  });
  return result;
}

Reply google_failure(const auth::GoogleError& error) {
  // Unreachable gives 503 with Retry-After. A bad answer gives 502 under the same code. Rejected,
  // and any kind not listed, falls through to 401.
  switch (error.kind) {
    case auth::GoogleError::Kind::unreachable:
      return Reply::refuse(503, "GOOGLE_UNAVAILABLE", error.message)
          .with_header("Retry-After", "30");
    case auth::GoogleError::Kind::bad_answer:
      return Reply::refuse(502, "GOOGLE_UNAVAILABLE", error.message);
    case auth::GoogleError::Kind::rejected:
      break;
  }
  return Reply::refuse(401, "GOOGLE_REJECTED", error.message);
}

Reply desktop_configuration(Services& services, RequestContext&) {
  bool enabled = services.google.enabled();
  // The client id is only sent when the feature is on; otherwise it is an empty string.
  return Reply::ok(json::object{{"enabled", enabled}, {"client_id", enabled ? services.google.client_id() : ""}});
}

Reply desktop_sign_in(Services& services, RequestContext& context) {
  if (!services.google.enabled()) {
    return Reply::refuse(403, "GOOGLE_DISABLED", "Login Google desktop belum diaktifkan di server Lumra.");
  }
  auto client_id = text_field(context.body, "client_id");
  auto code = text_field(context.body, "code");
  auto verifier = text_field(context.body, "code_verifier");
  auto redirect_uri = text_field(context.body, "redirect_uri");
  // An empty code is refused here. An empty verifier passes this check but fails
  // valid_code_verifier below.
  if (!client_id || !code || !verifier || !redirect_uri || code->empty()) {
    return server::refusals::invalid_input("Data login Google tidak lengkap.");
  }
  // All the local checks come before exchange, so a malformed or foreign request never reaches the
  // token endpoint.
  if (*client_id != services.google.client_id()) {
    return Reply::refuse(400, "GOOGLE_CLIENT_MISMATCH",
                         "Konfigurasi login Google belum sesuai. Perbarui aplikasi atau hubungi pengelola.");
  }
  if (code->size() > 2048 || !valid_code_verifier(*verifier) || !loopback_redirect(*redirect_uri)) {
    return server::refusals::invalid_input("Data login Google tidak valid.");
  }
  auto exchanged = services.google.exchange(*code, *verifier, *redirect_uri);
  if (auto* error = std::get_if<auth::GoogleError>(&exchanged)) return google_failure(*error);
  const auto& identity = std::get<auth::GoogleIdentity>(exchanged);

  auto account = account_for(services, identity);
  // If the resolved account's deletion has come due and erase_if_due erases it, the lookup runs
  // again. The sign-in then gets whatever account_for finds or creates now, not the erased record.
  if (auto* user = std::get_if<storage::UserRecord>(&account);
      user && services.deletion.erase_if_due(*user)) {
    account = account_for(services, identity);
  }
  // An admin or conflict refusal from account_for is returned as is, with no session started.
  if (auto* refusal = std::get_if<Reply>(&account)) return *refusal;
  const auto& user = std::get<storage::UserRecord>(account);
  return session_reply(services.sessions.start(user.id, true), user,
                       "Berhasil masuk dengan Google.");
}

}  // namespace

void add_google_routes(server::Router& router, Services& services) {
  const std::string path = std::string(kApiPrefix) + "/auth/google/desktop";
  router.add(verb::get, path, {Access::open},
             [&services](RequestContext& context) { return desktop_configuration(services, context); });
  // The POST is marked outbound_call because it contacts the token endpoint. The GET only reads
  // settings.
  router.add(verb::post, path, {Access::open, Runs::outbound_call},
             [&services](RequestContext& context) { return desktop_sign_in(services, context); });
}

}  // namespace lumra::service::api
