// A subject's page: its topics with the learner's counts, today's plan, and the pace.
#include "service/api/common.hpp"
#include "service/api/learning_json.hpp"
#include "service/api/routes.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

namespace {

// Checks the path id and that the subject exists; a non-numeric, non-positive or unknown id all
// raise the same not-found refusal, which is why a non-numeric subject in the path answers 404.
std::int64_t subject_of(learning::Learning& learning, const RequestContext& context) {
  auto id = positive_id(context.params.at("id"));
  if (!id || !learning.content.subject(*id)) throw learning::subject_not_found();
  return *id;
}

// Joins today's stored plan with what is available right now, the due and fresh counts taken at
// the calendar's current time.
json::object plan_of(learning::Learning& learning, std::int64_t user_id, std::int64_t subject_id) {
  auto plan = learning.plans.today(user_id, subject_id);
  auto now = learning.plans.available(user_id, subject_id, learning.calendar.now());
  return plan_json(plan, now.due, now.fresh);
}

// Lists the subject's topics with the learner's counts as of now, plus the subject itself;
// subject_of has already confirmed it exists before the dereference.
Reply topics(learning::Learning& learning, RequestContext& context) {
  std::int64_t subject_id = subject_of(learning, context);
  json::array topics;
  for (const auto& counts : learning.content.topics_with_counts(
           context.signed_in_user().id, subject_id, learning.calendar.now())) {
    topics.push_back(topic_json(counts));
  }
  return Reply::ok(json::object{{"subject", subject_json(*learning.content.subject(subject_id))},
                                {"topics", std::move(topics)}});
}

Reply save_pace(learning::Learning& learning, RequestContext& context) {
  std::int64_t subject_id = subject_of(learning, context);
  auto mode = text_field(context.body, "mode");
  // The mode must be one of three names; anything else, including a missing field, is refused
  // before any write.
  if (!mode || (*mode != "standard" && *mode != "fast" && *mode != "custom")) {
    throw invalid("Ritme belajar harus standard, fast, atau custom.");
  }
  std::optional<learning::Pace> pace;
  // Custom needs both targets; a missing target leaves pace empty, as does make_pace returning no
  // value, so both cases give the same message.
  if (*mode == "custom") {
    auto fresh = integer_field(context.body, "new_target");
    auto recall = integer_field(context.body, "recall_target");
    if (fresh && recall) pace = learning::make_pace(*mode, *fresh, *recall);
    if (!pace) throw invalid("Target kustom harus berupa bilangan bulat 0 sampai 1000.");
  } else {
    pace = learning::make_pace(*mode);
  }
  std::int64_t user_id = context.signed_in_user().id;
  learning.plans.choose_pace(user_id, subject_id, *pace);
  // The plan is read after saving; a non-null pending_mode picks the message saying the pace
  // applies from tomorrow, otherwise the reply says today's pace stays.
  auto plan = plan_of(learning, user_id, subject_id);
  bool pending = !plan.at("pace").as_object().at("pending_mode").is_null();
  return Reply::ok(std::move(plan), pending ? "Ritme belajar disimpan dan berlaku mulai besok."
                                            : "Ritme belajar hari ini tetap berlaku.");
}

}  // namespace

void add_subject_routes(server::Router& router, Services& services) {
  auto& learning = services.learning;
  const std::string base = std::string(kApiPrefix) + "/subjects/:id";
  router.add(verb::get, base + "/topics", {Access::learner},
             [&learning](RequestContext& context) { return topics(learning, context); });
  // The daily plan, though read by GET, is registered as a queued write, like the pace change.
  router.add(verb::get, base + "/daily-plan", {Access::learner, Runs::queued_write},
             [&learning](RequestContext& context) {
               std::int64_t subject_id = subject_of(learning, context);
               return Reply::ok(plan_of(learning, context.signed_in_user().id, subject_id));
             });
  router.add(verb::put, base + "/learning-pace", {Access::learner, Runs::queued_write},
             [&learning](RequestContext& context) { return save_pace(learning, context); });
}

}  // namespace lumra::service::api
