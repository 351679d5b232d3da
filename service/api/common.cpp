#include "service/api/common.hpp"

#include <algorithm>

#include "service/time_format.hpp"

namespace lumra::service::api {

namespace json = boost::json;

std::optional<std::string> text_field(const json::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

json::object user_json(const storage::UserRecord& user) {
  json::object out{{"id", user.id},
                   {"name", user.name},
                   {"email", user.email},
                   {"role", user.role},
                   {"account_status", user.account_status}};
  out["deletion_scheduled_at"] =
      user.deletion_scheduled_at ? json::value(iso8601_utc(*user.deletion_scheduled_at)) : json::value(nullptr);
  return out;
}

server::Reply too_many_attempts(const auth::SignInThrottle::Wait& wait) {
  auto minutes = std::max<std::int64_t>(1, (wait.retry_after.count() + 59) / 60);
  return server::Reply::refuse(
             429, "TOO_MANY_ATTEMPTS",
             "Terlalu banyak percobaan kata sandi yang salah. Silakan coba lagi dalam " +
                 std::to_string(minutes) + " menit.")
      .with_header("Retry-After", std::to_string(wait.retry_after.count()));
}

std::string refresh_cookie(const std::string& token) {
  return std::string(kRefreshCookie) + "=" + token + "; Path=/api/v1/auth; Max-Age=" +
         std::to_string(auth::kRefreshTokenSeconds) + "; HttpOnly; Secure; SameSite=Strict";
}

std::string refresh_cookie_removal() {
  return std::string(kRefreshCookie) + "=; Path=/api/v1/auth; Max-Age=0; HttpOnly; Secure; SameSite=Strict";
}

server::Reply session_reply(const auth::IssuedSession& session, const storage::UserRecord& user, std::string message) {
  json::object data{{"access_token", session.access_token},
                    {"token_type", "Bearer"},
                    {"expires_in", auth::kAccessTokenSeconds},
                    {"user", user_json(user)}};
  return server::Reply::ok(std::move(data), std::move(message))
      .with_header("Set-Cookie", refresh_cookie(session.refresh_token));
}

}  // namespace lumra::service::api
