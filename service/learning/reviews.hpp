// Recording an answer. One transaction per answer: the schedule, the practice family
// record, the day's plan and quests, XP and the study day change together or not at all.
// The `interaction_id` makes it safe to send again: a resend gets the first receipt back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "service/learning/calendar.hpp"
#include "service/learning/content.hpp"
#include "service/learning/daily_plans.hpp"
#include "service/learning/sessions.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

struct ReviewInput {
  std::int64_t session_id = 0;
  std::int64_t card_id = 0;
  std::int64_t rating = 0;     // memorisation: 0..3
  std::int64_t option_id = 0;  // practice: the chosen option
  std::int64_t time_spent_ms = 0;
  std::string interaction_id;
};

struct Receipt {
  std::string interaction_id;
  std::int64_t session_id = 0;
  std::int64_t card_id = 0;
  std::string study_mode;
  std::int64_t rating = 0;
  std::optional<bool> is_correct;     // practice only
  std::optional<Answer> answer;       // practice only: the correct option and explanation
  std::int64_t xp_earned = 0;         // quest bonuses included
  std::int64_t interval_days = 0;
  std::int64_t next_review_at = 0;    // 0 for quality checks
};

// XP for one answer.
std::int64_t review_xp(const std::string& study_mode, std::int64_t rating, std::optional<bool> is_correct);

class ReviewDesk {
 public:
  ReviewDesk(storage::Database& database, const Calendar& calendar, Content& content, StudySessions& sessions,
             DailyPlans& plans)
      : db_(database), calendar_(calendar), content_(content), sessions_(sessions), plans_(plans) {}

  // Throws Refusal when the session or card is not the learner's, the input does not fit
  // the mode, or the interaction id was used for another card.
  Receipt review(std::int64_t user_id, const ReviewInput& input);
  // The same for an administrator's quality check: graded and receipted, nothing kept
  // beyond the answer itself.
  Receipt review_quality_check(std::int64_t user_id, const ReviewInput& input);
  // The correct option and explanation of a card of the learner's memorisation session.
  Answer reveal(std::int64_t user_id, std::int64_t session_id, std::int64_t card_id, bool quality_check);

 private:
  struct Graded {
    std::int64_t rating = 0;
    std::optional<bool> is_correct;
    std::optional<Answer> answer;
  };
  Session session_for(std::int64_t user_id, const ReviewInput& input, bool quality_check);
  Graded grade(const Session& session, const ReviewInput& input, std::int64_t difficulty);
  std::optional<Receipt> earlier(const char* table, std::int64_t user_id, const ReviewInput& input);

  storage::Database& db_;
  const Calendar& calendar_;
  Content& content_;
  StudySessions& sessions_;
  DailyPlans& plans_;
};

}  // namespace lumra::service::learning
