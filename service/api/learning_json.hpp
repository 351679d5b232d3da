// The JSON of the learning endpoints: reading a review or a reveal from the body, and writing
// what the client reads. Cards are written without any answer field; answers go out only
// through `answer_json` and practice receipts.
#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <utility>

#include "service/learning/content.hpp"
#include "service/learning/daily_plans.hpp"
#include "service/learning/dashboard.hpp"
#include "service/learning/reviews.hpp"
#include "service/learning/sessions.hpp"

namespace lumra::service::api {

// The body of a review; throws Refusal when a field is missing or of the wrong kind.
learning::ReviewInput review_input(const boost::json::object& body);
// The session and card of a reveal.
std::pair<std::int64_t, std::int64_t> reveal_input(const boost::json::object& body);

boost::json::object subject_json(const learning::Subject& subject);
boost::json::object dashboard_json(const learning::DashboardView& view);
boost::json::object topic_json(const learning::TopicCounts& counts);
boost::json::object plan_json(const learning::DayPlan& plan, std::int64_t recall_available_now,
                              std::int64_t new_available_now);
boost::json::object session_json(const learning::StartedSession& started);
boost::json::object answer_json(const learning::Answer& answer);
boost::json::object receipt_json(const learning::Receipt& receipt);

}  // namespace lumra::service::api
