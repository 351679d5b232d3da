// A learner's study sessions: start (topic or recall), reveal and review.
#include "service/api/common.hpp"
#include "service/api/learning_json.hpp"
#include "service/api/routes.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::api {

using server::Access;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

// Registers four learner-only POST routes under the study prefix; every handler takes the learner
// id from the signed-in user, never from the body.
void add_study_routes(server::Router& router, Services& services) {
  auto& learning = services.learning;
  const std::string base = std::string(kApiPrefix) + "/study";
  router.add(verb::post, base + "/start", {Access::learner, Runs::long_work},
             [&learning](RequestContext& context) {
               // The subject is checked before the topic, so a body missing both gets the subject
               // message; a zero or negative id counts as missing.
               auto subject = positive_id(context.body, "subject_id");
               if (!subject) throw invalid("Mata pelajaran belum dipilih.");
               auto topic = positive_id(context.body, "topic_id");
               if (!topic) throw invalid("Topik belum dipilih.");
               auto started =
                   learning.sessions.start_topic(context.signed_in_user().id, *subject, *topic);
               return Reply::ok(session_json(started));
             });
  router.add(verb::post, base + "/recall/start", {Access::learner, Runs::long_work},
             [&learning](RequestContext& context) {
               auto subject = positive_id(context.body, "subject_id");
               if (!subject) throw invalid("Mata pelajaran belum dipilih.");
               auto started = learning.sessions.start_recall(context.signed_in_user().id, *subject);
               return Reply::ok(session_json(started));
             });
  router.add(verb::post, base + "/reveal", {Access::learner}, [&learning](RequestContext& context) {
    // Session and card ids are parsed together from the body, and the last argument of reveal is
    // passed as false.
    auto [session, card] = reveal_input(context.body);
    return Reply::ok(
        answer_json(learning.reviews.reveal(context.signed_in_user().id, session, card, false)));
  });
  // Review is the only study route registered as a queued write; review_input checks rating and
  // ids before the review is recorded, and the receipt goes out with a fixed success message.
  router.add(verb::post, base + "/review", {Access::learner, Runs::queued_write},
             [&learning](RequestContext& context) {
               auto receipt =
                   learning.reviews.review(context.signed_in_user().id, review_input(context.body));
               return Reply::ok(receipt_json(receipt), "Jawaban tersimpan.");
             });
}

}  // namespace lumra::service::api
