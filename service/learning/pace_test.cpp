// Paces, challenge maxima and when the quests count as done.
#include "service/learning/pace.hpp"

#include <gtest/gtest.h>

namespace lumra::service::learning {
namespace {

TEST(Pace, FixedPacesAndCustomLimits) {
  struct Case {
    std::string mode;
    std::int64_t new_target, recall_target;
    bool accepted;
    std::int64_t expected_new, expected_recall;
  };
  // Fast ignores the 7s it is given. Custom accepts exactly 1000 but refuses 1001 and anything
  // below 0. An unknown mode is refused.
  const Case cases[] = {
      {"standard", 0, 0, true, 30, 50},   {"fast", 7, 7, true, 100, 100},      {"custom", 45, 0, true, 45, 0},
      {"custom", 1000, 1000, true, 1000, 1000}, {"custom", 1001, 10, false, 0, 0}, {"custom", 10, -1, false, 0, 0},
      {"turbo", 10, 10, false, 0, 0},
  };
  for (const auto& c : cases) {
    auto pace = make_pace(c.mode, c.new_target, c.recall_target);
    ASSERT_EQ(pace.has_value(), c.accepted) << c.mode << " " << c.new_target;
    // Refused cases have no pace, so their expected figures of 0 are never compared.
    if (!pace) continue;
    EXPECT_EQ(pace->new_target, c.expected_new);
    EXPECT_EQ(pace->recall_target, c.expected_recall);
  }
}

TEST(Pace, ChallengeIsHalfAgainRoundedUp) {
  // The odd targets show the rounding up: 45 gives 68 and 1 gives 2. A zero target keeps a zero
  // maximum.
  const std::pair<std::int64_t, std::int64_t> cases[] = {{30, 45}, {50, 75}, {100, 150}, {45, 68}, {1, 2}, {0, 0}};
  for (auto [target, max] : cases) EXPECT_EQ(challenge_max(target), max) << target;
}

TEST(Pace, EffectiveFiguresNeverExceedWhatWasAvailable) {
  // The fields in order are available_at_plan, completed, target and max. With only 20 available,
  // both target 30 and max 45 shrink to 20.
  PlanPart part{20, 0, 30, 45};
  EXPECT_EQ(part.effective_target(), 20);
  EXPECT_EQ(part.effective_max(), 20);
  PlanPart plenty{200, 0, 30, 45};
  EXPECT_EQ(plenty.effective_target(), 30);
  EXPECT_EQ(plenty.effective_max(), 45);
}

TEST(Pace, QuestStates) {
  struct Case {
    const char* name;
    PlanPart fresh, recall;
    bool daily, open, challenge;
  };
  // In "recall beyond max", 90 done against a maximum of 75 still counts as met. In "only recall
  // planned", no new cards were available, so the daily quest completes on recall alone. Recall's
  // effective maximum is min(75, 10) = 10, which equals its target, so no challenge opens.
  const Case cases[] = {
      {"nothing done", {100, 0, 30, 45}, {80, 0, 50, 75}, false, false, false},
      {"new met, recall not", {100, 30, 30, 45}, {80, 49, 50, 75}, false, false, false},
      {"both targets met", {100, 30, 30, 45}, {80, 50, 50, 75}, true, true, false},
      {"both maxima met", {100, 45, 30, 45}, {80, 75, 50, 75}, true, true, true},
      {"recall beyond max", {100, 45, 30, 45}, {80, 90, 50, 75}, true, true, true},
      {"nothing to do at all", {0, 0, 30, 45}, {0, 0, 50, 75}, false, false, false},
      {"only recall planned", {0, 0, 30, 45}, {10, 10, 50, 75}, true, false, false},
  };
  for (const auto& c : cases) {
    auto state = quest_state(c.fresh, c.recall);
    EXPECT_EQ(state.daily_complete, c.daily) << c.name;
    EXPECT_EQ(state.challenge_available, c.open) << c.name;
    EXPECT_EQ(state.challenge_complete, c.challenge) << c.name;
  }
}

}  // namespace
}  // namespace lumra::service::learning
