// Each endpoint area adds its routes here; the learning areas join the same way.
#pragma once

#include "service/api/services.hpp"
#include "service/server/router.hpp"

namespace lumra::service::api {

// Base path shared by the API endpoints; the tests reach health at "/healthz", outside this base.
inline constexpr const char* kApiPrefix = "/api/v1";

// The account behind a bearer token, for the router's access rules.
server::Authenticator make_authenticator(Services& services);

// Each function registers the routes of one endpoint area on the router, drawing on the shared
// Services.
void add_health_routes(server::Router& router, Services& services);
void add_auth_routes(server::Router& router, Services& services);
void add_google_routes(server::Router& router, Services& services);
void add_account_routes(server::Router& router, Services& services);
void add_catalog_routes(server::Router& router, Services& services);
void add_subject_routes(server::Router& router, Services& services);
void add_study_routes(server::Router& router, Services& services);
void add_admin_qa_routes(server::Router& router, Services& services);
void add_media_routes(server::Router& router, Services& services);
void add_collection_routes(server::Router& router, Services& services);
void add_offer_review_routes(server::Router& router, Services& services);
void add_drafting_routes(server::Router& router, Services& services);
void add_versus_routes(server::Router& router, Services& services);
void add_versus_admin_routes(server::Router& router, Services& services);

// Registers every area in turn; a new area must be declared above and also called here, or its
// routes are never added.
inline void add_all_routes(server::Router& router, Services& services) {
  add_health_routes(router, services);
  add_auth_routes(router, services);
  add_google_routes(router, services);
  add_account_routes(router, services);
  add_catalog_routes(router, services);
  add_subject_routes(router, services);
  add_study_routes(router, services);
  add_admin_qa_routes(router, services);
  add_media_routes(router, services);
  add_collection_routes(router, services);
  add_offer_review_routes(router, services);
  add_drafting_routes(router, services);
  add_versus_routes(router, services);
  add_versus_admin_routes(router, services);
}

}  // namespace lumra::service::api
