// Learning paces and the day's plan figures: targets, challenge maxima and quest state.
// Pure arithmetic; storage keeps the counters (see daily_plans.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumra::service::learning {

inline constexpr std::int64_t kMaxCustomTarget = 1000;
inline constexpr std::int64_t kDailyQuestXp = 25;
inline constexpr std::int64_t kChallengeQuestXp = 50;

struct Pace {
  std::string mode = "standard";  // standard, fast or custom
  std::int64_t new_target = 30;
  std::int64_t recall_target = 50;
};

// The pace of a mode; custom takes the given targets.
std::optional<Pace> make_pace(const std::string& mode, std::int64_t new_target = 0, std::int64_t recall_target = 0);
// Challenge maximum: 150 % of the target, rounded up.
std::int64_t challenge_max(std::int64_t target);

// One half of the plan (new cards or recall) for a day.
struct PlanPart {
  std::int64_t available_at_plan = 0;
  std::int64_t completed = 0;
  std::int64_t target = 0;  // the pace's
  std::int64_t max = 0;

  // Nobody can be asked for more than there was when the day's plan was made.
  std::int64_t effective_target() const { return target < available_at_plan ? target : available_at_plan; }
  std::int64_t effective_max() const { return max < available_at_plan ? max : available_at_plan; }
  bool target_met() const { return completed >= effective_target(); }
  bool max_met() const { return completed >= effective_max(); }
};

struct QuestState {
  bool daily_complete = false;
  bool challenge_available = false;
  bool challenge_complete = false;
};

// The daily quest asks for both targets (and exists only when there is something to do);
// the challenge opens after it when a maximum lies beyond its target.
QuestState quest_state(const PlanPart& fresh, const PlanPart& recall);

}  // namespace lumra::service::learning
