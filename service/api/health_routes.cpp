#include <boost/json.hpp>

#include "service/api/routes.hpp"

namespace lumra::service::api {

void add_health_routes(server::Router& router, Services& services) {
  // Answers only when the database does, so a load balancer takes a broken node out.
  router.add(server::http::verb::get, "/healthz", {}, [&services](server::RequestContext&) {
    services.database.query("SELECT 1");
    return server::Reply::ok(boost::json::object{{"status", "ok"}}, "Layanan berjalan.");
  });
}

}  // namespace lumra::service::api
