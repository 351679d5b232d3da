// The learning areas' parts, built once at start and shared by all threads (each part
// keeps no state of its own beyond the database and the calendar, but for the cache of the
// bank's cards, which checks the database's content version at every use).
#pragma once

#include <string>

#include "service/clock.hpp"
#include "service/learning/calendar.hpp"
#include "service/learning/card_cache.hpp"
#include "service/learning/content.hpp"
#include "service/learning/daily_plans.hpp"
#include "service/learning/dashboard.hpp"
#include "service/learning/reviews.hpp"
#include "service/learning/sessions.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct Learning {
  Learning(storage::Database& database, const Clock& clock, const std::string& time_zone)
      : calendar(clock, TimeZone::load(time_zone)),
        content(database),
        cards(database),
        plans(database, calendar),
        sessions(database, calendar, content, cards, plans),
        reviews(database, calendar, content, sessions, plans),
        dashboard(database, calendar) {}

  Calendar calendar;
  Content content;
  CardCache cards;
  DailyPlans plans;
  StudySessions sessions;
  ReviewDesk reviews;
  Dashboard dashboard;
};

}  // namespace lumra::service::learning
