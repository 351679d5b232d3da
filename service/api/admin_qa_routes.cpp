// Administrators check content by studying it: the same session, reveal and review, but
// their answers never reach their own progress, plan or XP.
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

namespace {
// Used when card_count is absent or not positive.
constexpr std::int64_t kDefaultQaCards = 10;
}

void add_admin_qa_routes(server::Router& router, Services& services) {
  auto& learning = services.learning;
  const std::string base = std::string(kApiPrefix) + "/admin/qa/study";
  // Start needs a topic and a UUID start_request_id. Both are passed, with the admin's id, the
  // count and force_new, to the quality-check session start.
  router.add(verb::post, base + "/start", {Access::admin, Runs::long_work},
             [&learning](RequestContext& context) {
               auto topic = positive_id(context.body, "topic_id");
               if (!topic) throw invalid("Topik belum dipilih.");
               auto start_id = text_field(context.body, "start_request_id");
               if (!start_id || !is_uuid(*start_id))
                 throw invalid("ID permintaan harus berupa UUID.");
               // Defaulting happens before clamping: 0 or -3 become kDefaultQaCards, and then any
               // value above learning::kMaxQaCards is cut down to it.
               auto count = integer_field(context.body, "card_count").value_or(kDefaultQaCards);
               if (count <= 0) count = kDefaultQaCards;
               count = std::min(count, learning::kMaxQaCards);
               // force_new is true only for a JSON boolean true. A missing field, a string or a
               // number all count as false.
               const auto* force = context.body.if_contains("force_new");
               bool force_new = force && force->is_bool() && force->as_bool();
               auto started = learning.sessions.start_quality_check(
                   context.signed_in_user().id, *topic, count, force_new, *start_id);
               return Reply::ok(session_json(started));
             });
  // Reveal is marked neither long work nor a queued write, so it runs as a plain admin request. It
  // passes true as the last argument to reveal.
  router.add(verb::post, base + "/reveal", {Access::admin}, [&learning](RequestContext& context) {
    auto [session, card] = reveal_input(context.body);
    return Reply::ok(
        answer_json(learning.reviews.reveal(context.signed_in_user().id, session, card, true)));
  });
  // Recording a quality-check answer is a queued write, like cancelling a deletion.
  router.add(verb::post, base + "/review", {Access::admin, Runs::queued_write},
             [&learning](RequestContext& context) {
               auto receipt = learning.reviews.review_quality_check(context.signed_in_user().id,
                                                                    review_input(context.body));
               return Reply::ok(receipt_json(receipt), "Jawaban QA tersimpan.");
             });
}

}  // namespace lumra::service::api
