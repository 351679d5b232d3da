// The learner's home: subjects with what is due and the XP earned in each, the latest
// memorisation answers, the streak of study days and the account's XP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "service/learning/calendar.hpp"
#include "service/learning/content.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

inline constexpr std::int64_t kRecentActivity = 10;

struct SubjectSummary {
  Subject subject;
  std::int64_t cards_due = 0;
  std::int64_t total_xp = 0;
};

struct Activity {
  std::string card_stem;
  std::int64_t rating = 0;
  std::int64_t xp = 0;
};

struct DashboardView {
  std::vector<SubjectSummary> subjects;
  std::vector<Activity> recent_activity;
  std::int64_t current_streak = 0;
  std::int64_t total_xp = 0;
};

// Consecutive study days ending today, or yesterday when today has none yet; `days`
// in descending order.
std::int64_t streak_from(const std::vector<std::int64_t>& days, std::int64_t today);

class Dashboard {
 public:
  Dashboard(storage::Database& database, const Calendar& calendar) : db_(database), calendar_(calendar) {}
  DashboardView view(std::int64_t user_id);

 private:
  storage::Database& db_;
  const Calendar& calendar_;
};

}  // namespace lumra::service::learning
