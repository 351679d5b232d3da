// Live versus matches: set up by a host, joined by learners, moved on by the service's own
// clock. Every stage and deadline is a row, so any instance answers reads and a restarted
// service carries on; a stage change is a conditional update of the match row, so when
// several instances reach the same deadline exactly one of them moves the match on.
// Refusals are thrown as Refusal; nothing here knows HTTP.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service/clock.hpp"
#include "service/storage/database.hpp"
#include "service/versus/recently_used.hpp"
#include "service/versus/scoring.hpp"

namespace lumra::service::versus {

inline constexpr std::int64_t kMinQuestions = 1;
inline constexpr std::int64_t kMaxQuestions = 30;
inline constexpr std::int64_t kMinTimeLimitSec = 5;
inline constexpr std::int64_t kMaxTimeLimitSec = 120;
inline constexpr std::size_t kMaxTitleLength = 120;
struct NewMatch {
  std::string title;
  std::optional<std::int64_t> subject_id;
  std::optional<std::int64_t> topic_id;
  std::optional<std::int64_t> total_questions;
  std::optional<std::int64_t> question_time_limit_sec;
};

struct MatchView {
  std::string code;
  std::string title;
  std::string subject_name;
  std::string topic_name;  // empty without a topic
  std::string status;      // lobby, in_progress, round_review or finished
  std::int64_t total_questions = 0;
  std::int64_t question_time_limit_sec = 0;
  std::int64_t participant_count = 0;
  std::int64_t current_question_index = 0;
};

struct QuestionOption {
  std::int64_t id = 0;
  std::string label;
  std::string body;
};

// The question in play as every participant sees it, the same for all of them while it is open;
// never which option is right.
struct QuestionShown {
  std::int64_t id = 0;
  std::int64_t order_index = 0;
  std::int64_t difficulty = 0;
  std::int64_t max_points_pool = 0;
  std::string stem;
  std::vector<QuestionOption> options;
};

// The question in play as one participant sees it now: the shared part, handed to every caller
// until the next question opens, and what moves while it is open.
struct CurrentQuestion {
  std::shared_ptr<const QuestionShown> shown;
  std::int64_t remaining_points_pool = 0;
  std::int64_t time_remaining_sec = 0;
  bool has_answered = false;
  std::optional<std::int64_t> user_selected_option_id;
};

struct RoundReview {
  std::string stem;
  std::string explanation;
  std::int64_t intermission_remaining_sec = 0;
};

struct AnswerInput {
  std::optional<std::int64_t> match_question_id;
  std::optional<std::int64_t> selected_option_id;
  std::optional<std::int64_t> response_time_ms;
};

struct AnswerResult {
  bool is_correct = false;
  std::optional<std::int64_t> answer_order;  // among correct answers; none for a wrong one
  std::int64_t points_awarded = 0;
  std::int64_t total_score = 0;
};

class Matches {
 public:
  Matches(storage::Database& database, const Clock& clock) : db_(database), clock_(clock) {}

  // Host side. `created_by` is none when the operator works from the command line.
  std::string create(const NewMatch& match, std::optional<std::int64_t> created_by);
  void start(const std::string& code);
  void end(const std::string& code);

  // Participant side; `user_id` is the signed-in learner.
  void join(const std::string& code, std::int64_t user_id, const std::string& name);
  MatchView match(const std::string& code);
  CurrentQuestion current_question(const std::string& code, std::int64_t user_id);
  RoundReview round_review(const std::string& code, std::int64_t user_id);
  // Best first; the same rows are handed to every caller until the match's version moves on
  // (a join, a scored answer, a stage change), so a caller may keep what it built from them.
  std::shared_ptr<const std::vector<Standing>> leaderboard(const std::string& code);
  AnswerResult answer(const std::string& code, std::int64_t user_id, const AnswerInput& input);

  // Moves every match whose stage has ended on to its next stage, as often as needed to catch
  // up with now. Returns the earliest deadline still ahead (ms since the epoch), if any.
  std::optional<std::int64_t> advance_due();

  std::int64_t now_ms() const;

 private:
  // What a whole classroom asks for, built once and shared: the match and its standings per
  // version of the match, the question and its review per question. The version and the
  // question in play are read from the match row on every call, so what another instance
  // changed is never served stale.
  template <typename T>
  struct Built {
    std::int64_t key = -1;  // the version, or the question's index, it was built for
    std::shared_ptr<const T> value;
  };
  struct MatchCache {
    Built<MatchView> view;
    Built<std::vector<Standing>> standings;
    Built<QuestionShown> question;
    Built<RoundReview> review;
  };
  template <typename T, typename Build>
  std::shared_ptr<const T> cached(Built<T> MatchCache::*slot, std::int64_t match_id,
                                  std::int64_t key, Build build);

  storage::Database& db_;
  const Clock& clock_;
  std::mutex cache_mutex_;
  // By match id: far more than are in play at once; finished ones, polled no more, go first.
  RecentlyUsed<std::int64_t, MatchCache> cache_{256};
};

// Codes are shown and typed in capitals; a typed code is matched the same way.
std::string normalise_code(std::string code);

}  // namespace lumra::service::versus
