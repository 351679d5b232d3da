/*
 * Builds the server's bearer-token check: a verified token yields its user, unless the user is
 * gone or a due deletion erases them at that moment.
 */
#include "service/api/routes.hpp"

namespace lumra::service::api {

server::Authenticator make_authenticator(Services& services) {
  return [&services](std::string_view token) -> std::optional<storage::UserRecord> {
    auto user_id = services.access_tokens.verify(token);
    if (!user_id) return std::nullopt;
    auto user = services.users.find_by_id(*user_id);
    // A due deletion is carried out here, so a still-valid access token stops working as soon as
    // the account's time comes.
    if (!user || services.deletion.erase_if_due(*user)) return std::nullopt;
    return user;
  };
}

}  // namespace lumra::service::api
