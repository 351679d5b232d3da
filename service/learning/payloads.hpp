// The JSON the client reads from the learning endpoints. Cards are written without any
// answer field; answers go out only through `answer_json` and practice receipts.
#pragma once

#include <boost/json.hpp>

#include "service/learning/content.hpp"
#include "service/learning/daily_plans.hpp"
#include "service/learning/dashboard.hpp"
#include "service/learning/reviews.hpp"
#include "service/learning/sessions.hpp"

namespace lumra::service::learning {

boost::json::object subject_json(const Subject& subject);
boost::json::object dashboard_json(const DashboardView& view);
boost::json::object topic_json(const TopicCounts& counts);
boost::json::object plan_json(const DayPlan& plan, std::int64_t recall_available_now, std::int64_t new_available_now);
boost::json::object session_json(const StartedSession& started);
boost::json::object answer_json(const Answer& answer);
boost::json::object receipt_json(const Receipt& receipt);

}  // namespace lumra::service::learning
