/*
 * Reads typed values out of JSON bodies and path text, and builds the replies the endpoint areas
 * share: the user record, the throttle refusal, and the session answer. The session answer puts
 * the access token in the body and the refresh token only in a cookie. The cookie and its removal
 * carry the same name, Path and flags, so a browser treats the removal as replacing that same
 * cookie.
 */
#include "service/api/common.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "service/time_format.hpp"

namespace lumra::service::api {

namespace json = boost::json;

std::optional<std::string> text_field(const json::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  // A key that is present but holds a number, null or object also yields nothing.
  if (!value || !value->is_string()) return std::nullopt;
  return std::string(value->as_string());
}

json::object user_json(const storage::UserRecord& user) {
  json::object out{{"id", user.id},
                   {"name", user.name},
                   {"email", user.email},
                   {"role", user.role},
                   {"account_status", user.account_status}};
  // `deletion_scheduled_at` is always present. It is null when no deletion is scheduled, and
  // otherwise an ISO 8601 UTC time.
  out["deletion_scheduled_at"] =
      user.deletion_scheduled_at ? json::value(iso8601_utc(*user.deletion_scheduled_at)) : json::value(nullptr);
  return out;
}

server::Reply too_many_attempts(const auth::SignInThrottle::Wait& wait) {
  // This rounds up to whole minutes, with at least one. For 61 seconds, (61+59)/60 gives 2. For 0
  // seconds, max(1, 0) gives 1. The header keeps the exact seconds.
  auto minutes = std::max<std::int64_t>(1, (wait.retry_after.count() + 59) / 60);
  return server::Reply::refuse(
             429, "TOO_MANY_ATTEMPTS",
             "Terlalu banyak percobaan kata sandi yang salah. Silakan coba lagi dalam " +
                 std::to_string(minutes) + " menit.")
      .with_header("Retry-After", std::to_string(wait.retry_after.count()));
}

std::string refresh_cookie(const std::string& token) {
  // Path limits the cookie to the auth routes, and Max-Age follows the refresh token's lifetime.
  return std::string(kRefreshCookie) + "=" + token + "; Path=/api/v1/auth; Max-Age=" +
         std::to_string(auth::kRefreshTokenSeconds) + "; HttpOnly; Secure; SameSite=Strict";
}

std::string refresh_cookie_removal() {
  // Max-Age=0 removes the cookie. It needs the same Path as `refresh_cookie`, or the browser keeps
  // the original.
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

std::optional<std::int64_t> integer_field(const boost::json::object& body, std::string_view key) {
  const auto* value = body.if_contains(key);
  if (!value) return std::nullopt;
  if (value->is_int64()) return value->as_int64();
  // An unsigned value above INT64_MAX falls through and yields nothing.
  if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(value->as_uint64());
  }
  if (value->is_double()) {
    double number = value->as_double();
    // Beyond 2^53 a double no longer names one integer.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
      return static_cast<std::int64_t>(number);
    }
  }
  return std::nullopt;
}

std::optional<std::int64_t> positive_id(const boost::json::object& body, std::string_view key) {
  auto id = integer_field(body, key);
  if (!id || *id <= 0) return std::nullopt;
  return id;
}

std::optional<std::int64_t> positive_id(std::string_view text) {
  std::int64_t id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // `from_chars` refuses a leading '+' or space and reports overflow. Leftover text such as
  // "12abc" and any value of zero or below also give nothing.
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

bool is_uuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    // Positions 8, 13, 18 and 23 must be hyphens and every other position a hex digit of either
    // case.
    if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace lumra::service::api
