// The learner's pace per subject and the plan of each local day: fixed the first time the
// day needs it (so its targets stay put while the learner studies), counted by reviews,
// and paying each quest once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/learning/calendar.hpp"
#include "service/learning/pace.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct PendingPace {
  Pace pace;
  std::int64_t effective_day = 0;
};

struct DayPlan {
  std::int64_t day = 0;
  Pace pace;  // the pace this day was planned with
  std::optional<PendingPace> pending;
  PlanPart fresh;  // new cards
  PlanPart recall;
  bool daily_awarded = false;
  bool challenge_awarded = false;

  QuestState quests() const { return quest_state(fresh, recall); }
  // How many more new cards today may bring.
  std::int64_t new_allowance() const;
};

struct Availability {
  std::int64_t fresh = 0;  // cards never studied
  std::int64_t due = 0;    // studied cards due by the given moment
};

class DailyPlans {
 public:
  DailyPlans(storage::Database& database, const Calendar& calendar) : db_(database), calendar_(calendar) {}

  // Today's plan, made now when it does not exist yet.
  DayPlan today(std::int64_t user_id, std::int64_t subject_id);
  // A new pace takes effect on the next local day; choosing the pace already in force
  // withdraws a pending change.
  void choose_pace(std::int64_t user_id, std::int64_t subject_id, const Pace& pace);

  // Counts one review in today's plan (inside the review's transaction) and returns the
  // quest XP it unlocked.
  std::int64_t count_review(std::int64_t user_id, std::int64_t subject_id, bool was_new);

  // The subject's queues for the learner, due counted up to `due_before`.
  Availability available(std::int64_t user_id, std::int64_t subject_id, std::int64_t due_before);

 private:
  // The pace row as stored: the pace in force and a chosen one waiting for its day.
  std::pair<Pace, std::optional<PendingPace>> stored_pace(std::int64_t user_id,
                                                          std::int64_t subject_id);
  // Today's plan when it is made and nothing has to be written to read it; read outside a
  // transaction.
  std::optional<DayPlan> made_today(std::int64_t user_id, std::int64_t subject_id);
  // The pace in force on `day`, moving a pending pace in when its day has come.
  std::pair<Pace, std::optional<PendingPace>> pace_on(std::int64_t user_id, std::int64_t subject_id,
                                                      std::int64_t day);
  // `with_pending`: also report a pending pace (the review path does not need it).
  DayPlan load_or_make(std::int64_t user_id, std::int64_t subject_id, bool with_pending = true);

  storage::Database& db_;
  const Calendar& calendar_;
};

}  // namespace lumra::service::learning
