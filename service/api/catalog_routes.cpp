// The catalog everyone may browse, and the signed-in learner's dashboard.
#include "service/api/routes.hpp"
#include "service/learning/refusal.hpp"
#include "service/api/learning_json.hpp"
#include "service/api/common.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Reply;
using server::RequestContext;
using server::http::verb;

void add_catalog_routes(server::Router& router, Services& services) {
  auto& learning = services.learning;
  // Open to anyone: every subject from the content store, under the key `pelajaran`.
  router.add(verb::get, std::string(kApiPrefix) + "/katalog", {Access::open}, [&learning](RequestContext&) {
    json::array subjects;
    for (const auto& subject : learning.content.subjects()) subjects.push_back(subject_json(subject));
    return Reply::ok(json::object{{"pelajaran", std::move(subjects)}});
  });
  // Learners only. The dashboard is built for the signed-in user's id, so each learner sees only
  // their own.
  router.add(verb::get, std::string(kApiPrefix) + "/dashboard", {Access::learner},
             [&learning](RequestContext& context) {
               return Reply::ok(dashboard_json(learning.dashboard.view(context.signed_in_user().id)));
             });
}

}  // namespace lumra::service::api
