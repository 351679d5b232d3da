// Small pieces the endpoint areas share: reading fields, the user record, the session
// answer and the refresh cookie.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "service/api/services.hpp"
#include "service/auth/sessions.hpp"
#include "service/server/reply.hpp"
#include "service/storage/user_repository.hpp"

namespace lumra::service::api {

inline constexpr const char* kRefreshCookie = "lumra_refresh";

// A text field of the body, or nothing when absent or not text.
std::optional<std::string> text_field(const boost::json::object& body, std::string_view key);
// A whole number field (a JSON integer, or a number with no fraction); nothing otherwise.
std::optional<std::int64_t> integer_field(const boost::json::object& body, std::string_view key);
// A positive id from a body field or a path parameter.
std::optional<std::int64_t> positive_id(const boost::json::object& body, std::string_view key);
std::optional<std::int64_t> positive_id(std::string_view text);
// 8-4-4-4-12 hexadecimal digits with hyphens.
bool is_uuid(std::string_view text);

boost::json::object user_json(const storage::UserRecord& user);

// A password check refused for now, saying how long to wait.
server::Reply too_many_attempts(const auth::SignInThrottle::Wait& wait);

// The answer to a successful sign-in or refresh: the access token in `data`, the refresh
// token only in the HttpOnly cookie.
server::Reply session_reply(const auth::IssuedSession& session, const storage::UserRecord& user, std::string message);
std::string refresh_cookie(const std::string& token);
std::string refresh_cookie_removal();

}  // namespace lumra::service::api
