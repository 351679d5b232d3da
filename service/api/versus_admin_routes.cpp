// Hosting a versus match: administrators set it up, start it and may end it early.
#include "service/api/common.hpp"
#include "service/api/routes.hpp"
#include "service/refusal.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

void add_versus_admin_routes(server::Router& router, Services& services) {
  auto& matches = services.versus;
  // Every admin route hangs off this path, and start and end add the match code to it as a
  // parameter.
  const std::string base = std::string(kApiPrefix) + "/admin/versus/matches";
  router.add(
      verb::post, base, {Access::admin, Runs::queued_write}, [&matches](RequestContext& context) {
        versus::NewMatch match;
        // A missing title becomes an empty string here rather than a refusal. The tests still
        // expect an untitled match to be refused with a validation error, so that check happens in
        // the create call below.
        match.title = text_field(context.body, "title").value_or("");
        match.subject_id = positive_id(context.body, "subject_id");
        match.topic_id = positive_id(context.body, "topic_id");
        // A topic is optional, and absent or null means none. Any other value that positive_id
        // rejects, such as the text in the tests, is refused rather than silently dropped.
        const auto* topic = context.body.if_contains("topic_id");
        if (topic && !topic->is_null() && !match.topic_id)
          throw invalid("Topik tidak ditemukan pada mata pelajaran ini.");
        match.total_questions = integer_field(context.body, "total_questions");
        match.question_time_limit_sec = integer_field(context.body, "question_time_limit_sec");
        // The signed-in administrator's id goes with the new match, and the code the engine
        // returns is what learners later join with.
        auto code = matches.create(match, context.signed_in_user().id);
        return Reply::ok(json::object{{"code", code}}, "Pertandingan dibuat.", 201);
      });
  router.add(verb::post, base + "/:code/start", {Access::admin, Runs::queued_write},
             [&matches](RequestContext& context) {
               // Codes are normalised first, so a code typed in lower case reaches the same match.
               // The tests expect a second start to answer 409 and an unknown code to answer 404.
               matches.start(versus::normalise_code(context.params.at("code")));
               return Reply::ok(nullptr, "Pertandingan dimulai.");
             });
  router.add(verb::post, base + "/:code/end", {Access::admin, Runs::queued_write},
             [&matches](RequestContext& context) {
               matches.end(versus::normalise_code(context.params.at("code")));
               return Reply::ok(nullptr, "Pertandingan diakhiri.");
             });
}

}  // namespace lumra::service::api
