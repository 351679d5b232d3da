// A learner's study sessions: start (topic or recall), reveal and review.
#include "service/api/routes.hpp"
#include "service/learning/payloads.hpp"
#include "service/learning/request_fields.hpp"

namespace lumra::service::api {

using server::Access;
using server::Runs;
using server::Reply;
using server::RequestContext;
using server::http::verb;

void add_study_routes(server::Router& router, Services& services) {
  auto& learning = services.learning;
  const std::string base = std::string(kApiPrefix) + "/study";
  router.add(verb::post, base + "/start", {Access::learner, Runs::long_work}, [&learning](RequestContext& context) {
    return learning::answering([&] {
      auto subject = learning::positive_id(context.body, "subject_id");
      if (!subject) throw learning::invalid("Mata pelajaran belum dipilih.");
      auto topic = learning::positive_id(context.body, "topic_id");
      if (!topic) throw learning::invalid("Topik belum dipilih.");
      auto started = learning.sessions.start_topic(context.signed_in_user().id, *subject, *topic);
      return Reply::ok(learning::session_json(started));
    });
  });
  router.add(verb::post, base + "/recall/start", {Access::learner, Runs::long_work}, [&learning](RequestContext& context) {
    return learning::answering([&] {
      auto subject = learning::positive_id(context.body, "subject_id");
      if (!subject) throw learning::invalid("Mata pelajaran belum dipilih.");
      auto started = learning.sessions.start_recall(context.signed_in_user().id, *subject);
      return Reply::ok(learning::session_json(started));
    });
  });
  router.add(verb::post, base + "/reveal", {Access::learner}, [&learning](RequestContext& context) {
    return learning::answering([&] {
      auto [session, card] = learning::reveal_input(context.body);
      return Reply::ok(learning::answer_json(learning.reviews.reveal(context.signed_in_user().id, session, card, false)));
    });
  });
  router.add(verb::post, base + "/review", {Access::learner, Runs::queued_write}, [&learning](RequestContext& context) {
    return learning::answering([&] {
      auto receipt = learning.reviews.review(context.signed_in_user().id, learning::review_input(context.body));
      return Reply::ok(learning::receipt_json(receipt), "Jawaban tersimpan.");
    });
  });
}

}  // namespace lumra::service::api
