/*
 * Turns a mode name into its fixed or custom targets. From the two plan halves it also works out
 * the challenge maximum and the quest state. Nothing here reads or writes storage.
 */
#include "service/learning/pace.hpp"

namespace lumra::service::learning {

std::optional<Pace> make_pace(const std::string& mode, std::int64_t new_target, std::int64_t recall_target) {
  if (mode == "standard") return Pace{"standard", 30, 50};
  if (mode == "fast") return Pace{"fast", 100, 100};
  if (mode == "custom") {
    // Each custom target may be 0 to kMaxCustomTarget inclusive. A value outside that range
    // refuses the whole pace rather than being clamped.
    if (new_target < 0 || recall_target < 0 || new_target > kMaxCustomTarget || recall_target > kMaxCustomTarget) {
      return std::nullopt;
    }
    return Pace{"custom", new_target, recall_target};
  }
  return std::nullopt;
}

// Rounds 1.5 × target up in integers: 45 gives (135 + 1) / 2 = 68.
std::int64_t challenge_max(std::int64_t target) { return (target * 3 + 1) / 2; }

QuestState quest_state(const PlanPart& fresh, const PlanPart& recall) {
  QuestState state;
  // When both effective targets are 0, there is no daily quest to complete.
  bool something_to_do = fresh.effective_target() + recall.effective_target() > 0;
  state.daily_complete = something_to_do && fresh.target_met() && recall.target_met();
  bool beyond = fresh.effective_max() > fresh.effective_target() || recall.effective_max() > recall.effective_target();
  state.challenge_available = state.daily_complete && beyond;
  state.challenge_complete = state.challenge_available && fresh.max_met() && recall.max_met();
  return state;
}

}  // namespace lumra::service::learning
