/*
 * Keeps one plan row per learner, subject and local day, holding the day's available, target, max
 * and completed counts and the quest flags. A stored pace can carry a pending pace that takes over
 * from a given day. today() reads an existing plan without a transaction when it can and otherwise
 * builds it inside one. choose_pace schedules a pace for the next day, and count_review adds one
 * review to today's plan and returns any quest bonus earned.
 */
#include "service/learning/daily_plans.hpp"

#include <algorithm>

namespace lumra::service::learning {

// Gives the new cards still allowed today, floored at zero: an effective max of 15 with 18
// completed gives 0, not -3.
std::int64_t DayPlan::new_allowance() const { return std::max<std::int64_t>(0, fresh.effective_max() - fresh.completed); }

namespace {
constexpr const char* kSelectPlan =
    "SELECT mode, new_available, recall_available, new_target, new_max, recall_target, recall_max, "
    "new_completed, recall_completed, daily_awarded, challenge_awarded FROM daily_plans "
    "WHERE user_id = ? AND subject_id = ? AND day = ?";

// Each part is built from the available, completed, target and max columns in that order.
DayPlan plan_from(const storage::Row& row, std::int64_t day, std::optional<PendingPace> pending) {
  DayPlan plan;
  plan.day = day;
  plan.pace = Pace{row.text(0), row.integer(3), row.integer(5)};
  plan.pending = std::move(pending);
  plan.fresh = PlanPart{row.integer(1), row.integer(7), row.integer(3), row.integer(4)};
  plan.recall = PlanPart{row.integer(2), row.integer(8), row.integer(5), row.integer(6)};
  plan.daily_awarded = row.integer(9) != 0;
  plan.challenge_awarded = row.integer(10) != 0;
  return plan;
}
}  // namespace

std::pair<Pace, std::optional<PendingPace>> DailyPlans::stored_pace(std::int64_t user_id,
                                                                    std::int64_t subject_id) {
  auto row = db_.query_one(
      "SELECT mode, new_target, recall_target, pending_mode, pending_new_target, pending_recall_target, pending_day "
      "FROM learning_paces WHERE user_id = ? AND subject_id = ?",
      {user_id, subject_id});
  if (!row) return {Pace{}, std::nullopt};
  Pace current{row->text(0), row->integer(1), row->integer(2)};
  if (row->is_null(3)) return {current, std::nullopt};
  return {current,
          PendingPace{Pace{row->text(3), row->integer(4), row->integer(5)}, row->integer(6)}};
}

std::pair<Pace, std::optional<PendingPace>> DailyPlans::pace_on(std::int64_t user_id,
                                                                std::int64_t subject_id,
                                                                std::int64_t day) {
  auto [current, pending] = stored_pace(user_id, subject_id);
  // A pending pace moves in on its effective day or later: with pending day 101, day 100 keeps the
  // current pace and day 101 makes the pending one current.
  if (!pending || pending->effective_day > day) return {current, pending};
  // Copies the pending columns over the current ones and clears them, so the change is stored once
  // and later reads find nothing pending.
  db_.execute(
      "UPDATE learning_paces SET mode = pending_mode, new_target = pending_new_target, "
      "recall_target = pending_recall_target, pending_mode = NULL, pending_new_target = NULL, "
      "pending_recall_target = NULL, pending_day = NULL WHERE user_id = ? AND subject_id = ? AND pending_day <= ?",
      {user_id, subject_id, day});
  return {pending->pace, std::nullopt};
}

std::optional<DayPlan> DailyPlans::made_today(std::int64_t user_id, std::int64_t subject_id) {
  std::int64_t day = calendar_.today();
  auto row = db_.query_one(kSelectPlan, {user_id, subject_id, day});
  if (!row) return std::nullopt;
  auto [current, pending] = stored_pace(user_id, subject_id);
  // Promoting a due pending pace needs a write, so this read-only path gives up and today() takes
  // the transaction path.
  if (pending && pending->effective_day <= day) return std::nullopt;  // it moves in: a write
  return plan_from(*row, day, pending);
}

DayPlan DailyPlans::load_or_make(std::int64_t user_id, std::int64_t subject_id, bool with_pending) {
  std::int64_t day = calendar_.today();
  auto row = db_.query_one(kSelectPlan, {user_id, subject_id, day});
  std::optional<PendingPace> pending;
  // With with_pending false and a plan already made, the pace is not read, so the returned plan
  // carries no pending pace.
  if (!row || with_pending) {
    auto [pace, waiting] = pace_on(user_id, subject_id, day);
    pending = waiting;
    if (!row) {
      // The day's queues as they stand now: never-seen cards, and cards due before midnight.
      Availability queues = available(user_id, subject_id, calendar_.end_of_today() - 1);
      // DO NOTHING keeps a plan already made for this day, and the re-read below returns whichever
      // row stands.
      db_.execute(
          "INSERT INTO daily_plans (user_id, subject_id, day, mode, new_available, recall_available, new_target, "
          "new_max, recall_target, recall_max) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
          "ON CONFLICT (user_id, subject_id, day) DO NOTHING",
          {user_id, subject_id, day, pace.mode, queues.fresh, queues.due, pace.new_target,
           challenge_max(pace.new_target), pace.recall_target, challenge_max(pace.recall_target)});
      row = db_.query_one(kSelectPlan, {user_id, subject_id, day});
    }
  }
  return plan_from(*row, day, pending);
}

DayPlan DailyPlans::today(std::int64_t user_id, std::int64_t subject_id) {
  // Once the day's plan is made and no chosen pace waits to move in, reading it needs no turn
  // in the write queue: every start of a day but the first goes this way.
  if (auto made = made_today(user_id, subject_id)) return *made;
  DayPlan plan;
  db_.transaction([&] { plan = load_or_make(user_id, subject_id); });
  return plan;
}

void DailyPlans::choose_pace(std::int64_t user_id, std::int64_t subject_id, const Pace& pace) {
  db_.transaction([&] {
    std::int64_t day = calendar_.today();
    // Moving in a due pending pace first means the new choice is compared with the pace actually
    // in force today.
    auto [current, pending] = pace_on(user_id, subject_id, day);
    bool same = pace.mode == current.mode && pace.new_target == current.new_target &&
                pace.recall_target == current.recall_target;
    // Makes sure a row exists, holding the current pace, so that the UPDATE below has a row to
    // change.
    db_.execute(
        "INSERT INTO learning_paces (user_id, subject_id, mode, new_target, recall_target) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (user_id, subject_id) DO NOTHING",
        {user_id, subject_id, current.mode, current.new_target, current.recall_target});
    // Choosing the pace already in force cancels any pending change instead of scheduling a copy
    // of it.
    if (same) {
      db_.execute(
          "UPDATE learning_paces SET pending_mode = NULL, pending_new_target = NULL, pending_recall_target = NULL, "
          "pending_day = NULL WHERE user_id = ? AND subject_id = ?",
          {user_id, subject_id});
    } else {
      // A chosen pace takes effect the next day: chosen on day 100, it moves in on day 101, and
      // today's plan stays as it was made.
      db_.execute(
          "UPDATE learning_paces SET pending_mode = ?, pending_new_target = ?, pending_recall_target = ?, "
          "pending_day = ? WHERE user_id = ? AND subject_id = ?",
          {pace.mode, pace.new_target, pace.recall_target, day + 1, user_id, subject_id});
    }
  });
}

std::int64_t DailyPlans::count_review(std::int64_t user_id, std::int64_t subject_id, bool was_new) {
  DayPlan plan = load_or_make(user_id, subject_id, false);
  (was_new ? plan.fresh : plan.recall).completed += 1;
  QuestState quests = plan.quests();
  std::int64_t bonus = 0;
  // Once a quest's bonus is paid its flag stays set, so each bonus is added at most once per day.
  bool daily_paid = plan.daily_awarded || quests.daily_complete;
  bool challenge_paid = plan.challenge_awarded || quests.challenge_complete;
  if (quests.daily_complete && !plan.daily_awarded) bonus += kDailyQuestXp;
  if (quests.challenge_complete && !plan.challenge_awarded) bonus += kChallengeQuestXp;
  db_.execute(
      "UPDATE daily_plans SET new_completed = new_completed + ?, recall_completed = recall_completed + ?, "
      "daily_awarded = ?, challenge_awarded = ? WHERE user_id = ? AND subject_id = ? AND day = ?",
      {std::int64_t{was_new ? 1 : 0}, std::int64_t{was_new ? 0 : 1}, std::int64_t{daily_paid ? 1 : 0},
       std::int64_t{challenge_paid ? 1 : 0}, user_id, subject_id, plan.day});
  return bonus;
}

}  // namespace lumra::service::learning

namespace lumra::service::learning {

// Counts never-seen cards in the subject's bank topics, and the learner's progress rows for the
// subject that are due at or before due_before; both counts skip retired cards and topics.
Availability DailyPlans::available(std::int64_t user_id, std::int64_t subject_id, std::int64_t due_before) {
  auto fresh = db_.query_one(
      "SELECT COUNT(*) FROM cards c JOIN topics t ON t.id = c.topic_id WHERE t.subject_id = ? AND c.retired = 0 "
      "AND t.retired = 0 AND t.owner_id IS NULL AND NOT EXISTS (SELECT 1 FROM card_progress p WHERE p.user_id = ? AND p.card_id = c.id)",
      {subject_id, user_id});
  auto due = db_.query_one(
      "SELECT COUNT(*) FROM card_progress p JOIN cards c ON c.id = p.card_id JOIN topics t ON t.id = c.topic_id "
      "WHERE p.user_id = ? AND p.subject_id = ? AND p.due_at <= ? AND c.retired = 0 AND t.retired = 0",
      {user_id, subject_id, due_before});
  return {fresh->integer(0), due->integer(0)};
}

}  // namespace lumra::service::learning
