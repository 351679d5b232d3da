/*
 * Builds the learner's home view from four reads. The first gives each public, unretired subject
 * with its count of due cards and its XP. Due cards count only live cards in live topics. The
 * other reads give the latest memorisation reviews, the study days for the streak, and the
 * account's XP total. The calendar supplies `now` for what is due and `today` for the streak.
 */
#include "service/learning/dashboard.hpp"

namespace lumra::service::learning {

std::int64_t streak_from(const std::vector<std::int64_t>& days, std::int64_t today) {
  // A day with no study yet does not break the streak, because a newest day of yesterday still
  // counts. Example: with today 100, days {99, 98, 96} give 2 and days {97} give 0.
  if (days.empty() || (days.front() != today && days.front() != today - 1)) return 0;
  std::int64_t streak = 1;
  // Counting stops at the first gap. Each next day must be exactly one less than the one before
  // it.
  for (std::size_t i = 1; i < days.size() && days[i] == days[i - 1] - 1; ++i) ++streak;
  return streak;
}

DashboardView Dashboard::view(std::int64_t user_id) {
  DashboardView view;
  std::int64_t now = calendar_.now();
  for (const auto& row : db_.query(
           "SELECT s.id, s.name, s.description, s.study_mode, "
           "(SELECT COUNT(*) FROM card_progress p JOIN cards c ON c.id = p.card_id JOIN topics t ON t.id = c.topic_id "
           " WHERE p.user_id = ? AND p.subject_id = s.id AND p.due_at <= ? AND c.retired = 0 AND t.retired = 0), "
           "(SELECT COALESCE(SUM(r.xp_earned), 0) FROM reviews r WHERE r.user_id = ? AND r.subject_id = s.id) "
           "FROM subjects s WHERE s.retired = 0 AND s.personal = 0 ORDER BY s.position, s.id",
           {user_id, now, user_id})) {
    view.subjects.push_back({{row.integer(0), row.text(1), row.text(2), row.text(3)}, row.integer(4), row.integer(5)});
  }
  for (const auto& row : db_.query(
           "SELECT c.stem, r.rating, r.xp_earned FROM reviews r JOIN cards c ON c.id = r.card_id "
           "WHERE r.user_id = ? AND r.study_mode = 'hafalan' ORDER BY r.reviewed_at DESC, r.id DESC LIMIT ?",
           {user_id, kRecentActivity})) {
    view.recent_activity.push_back({row.text(0), row.integer(1), row.integer(2)});
  }
  std::vector<std::int64_t> days;
  // Only the newest 3660 days are read, so the streak can reach at most 3660.
  for (const auto& row :
       db_.query("SELECT day FROM study_days WHERE user_id = ? ORDER BY day DESC LIMIT 3660", {user_id})) {
    days.push_back(row.integer(0));
  }
  view.current_streak = streak_from(days, calendar_.today());
  view.total_xp =
      db_.query_one("SELECT COALESCE(SUM(xp_earned), 0) FROM reviews WHERE user_id = ?", {user_id})->integer(0);
  return view;
}

}  // namespace lumra::service::learning
