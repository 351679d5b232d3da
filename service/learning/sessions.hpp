// Study sessions: which cards a learner gets for a topic, for the subject's recall queue
// or for an administrator's quality check, remembered so that reveals and reviews are
// accepted only for cards of the learner's own session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/learning/calendar.hpp"
#include "service/learning/card_cache.hpp"
#include "service/learning/content.hpp"
#include "service/learning/daily_plans.hpp"
#include "service/storage/database.hpp"

namespace lumra::service::learning {

inline constexpr std::size_t kSessionCards = 20;
inline constexpr std::int64_t kMaxQaCards = 50;
// A learner's session that never got an answer is kept this long (a device that went offline
// mid-session may still send its first review), then erased with its cards. A session with
// answers is kept: its reviews are the learner's history and the receipts of resent answers.
inline constexpr std::int64_t kAbandonedSessionSeconds = 30 * 24 * 60 * 60;

struct Session {
  std::int64_t id = 0;
  std::int64_t user_id = 0;
  std::int64_t subject_id = 0;
  std::optional<std::int64_t> topic_id;
  std::string session_type;  // topic, recall or admin_qa
  std::string study_mode;    // hafalan or latihan
};

struct StartedSession {
  Session session;
  std::vector<SharedCard> cards;
};

class StudySessions {
 public:
  StudySessions(storage::Database& database, const Calendar& calendar, Content& content,
                CardCache& cards, DailyPlans& plans)
      : db_(database), calendar_(calendar), content_(content), cards_(cards), plans_(plans) {}

  // Due cards of the topic, then new ones up to what today's plan still allows; practice
  // topics order them by weakness. Throws Refusal for an unknown subject or topic.
  StartedSession start_topic(std::int64_t user_id, std::int64_t subject_id, std::int64_t topic_id);
  // The subject's due cards across its topics, the longest overdue first.
  StartedSession start_recall(std::int64_t user_id, std::int64_t subject_id);
  // The topic's cards in order, continuing after those of the administrator's earlier
  // checks unless `force_new`; the same `start_request_id` returns the same session.
  StartedSession start_quality_check(std::int64_t user_id, std::int64_t topic_id,
                                     std::int64_t card_count, bool force_new,
                                     const std::string& start_request_id);

  // The learner's own session only; someone else's is not found.
  std::optional<Session> find(std::int64_t user_id, std::int64_t session_id);
  bool holds(std::int64_t session_id, std::int64_t card_id);

  // Erases learners' sessions started before `now` - kAbandonedSessionSeconds that got no
  // answer; an administrator's quality checks stay (the next check continues after them).
  // Returns how many were erased.
  std::int64_t prune_abandoned(std::int64_t now);

 private:
  StartedSession create(Session session, const std::vector<std::int64_t>& card_ids,
                        const std::optional<std::string>& start_request_id = std::nullopt);
  std::vector<SharedCard> cards_of(std::int64_t session_id);

  storage::Database& db_;
  const Calendar& calendar_;
  Content& content_;
  CardCache& cards_;
  DailyPlans& plans_;
};

}  // namespace lumra::service::learning
