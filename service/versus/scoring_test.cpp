// The payout of a question's pool and the ranking of the standings.
#include "service/versus/scoring.hpp"

#include <gtest/gtest.h>

namespace lumra::service::versus {
namespace {

TEST(VersusScoring, CorrectAnswersShareThePoolInOrderAndTheFastestGetsTheBonus) {
  struct Case {
    std::int64_t difficulty;
    // The trailing 0 in each list checks that a later answer gets nothing once the pool is used
    // up.
    std::vector<std::int64_t> points;  // for the 1st, 2nd, ... correct answer
  };
  const Case cases[] = {
      // Pool 10: 5 (+3 bonus), then half of what is left, rounded up, until it is empty.
      {1, {8, 3, 1, 1, 0}},
      // Pool 30: 15 + 9, 8, 4, 2, 1, 0.
      {3, {24, 8, 4, 2, 1, 0}},
      // Pool 50: 25 + 15, 13, 6, 3, 2, 1, 0.
      {5, {40, 13, 6, 3, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    // The pool is carried from one answer to the next, just as a question pays out answer by
    // answer.
    std::int64_t pool = points_pool(c.difficulty);
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      auto payout = pay_correct_answer(c.difficulty, pool, static_cast<std::int64_t>(i + 1));
      EXPECT_EQ(payout.points, c.points[i])
          << "difficulty " << c.difficulty << ", answer " << i + 1;
      EXPECT_GE(payout.remaining_pool, 0);
      // Only the first payout carries the bonus, so subtracting it leaves the shares alone; for
      // difficulty 1 that is 8 − 3 + 3 + 1 + 1 + 0 = 10, the whole pool.
      paid += payout.points - (i == 0 ? fastest_bonus(c.difficulty) : 0);
      pool = payout.remaining_pool;
    }
    // Checked after the last listed answer, so each list must be long enough to reach the empty
    // pool.
    EXPECT_EQ(pool, 0) << "the pool runs out, never below";
    EXPECT_EQ(paid, points_pool(c.difficulty)) << "shares add up to the pool";
  }
}

TEST(VersusScoring, EqualScoresShareARankAndTheNextSkipsTheirPlaces) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> scores;            // in joining order
    std::vector<std::int64_t> ranks_best_first;  // after ranking
  };
  const Case cases[] = {
      {"all different", {10, 30, 20}, {1, 2, 3}},
      {"tie at the top", {30, 10, 30}, {1, 1, 3}},
      {"tie in the middle", {5, 20, 20, 40}, {1, 2, 2, 4}},
      {"everyone on nothing", {0, 0, 0}, {1, 1, 1}},
      {"nobody", {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<Standing> standings;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      // Each row gets user id i + 1 and a name of its own, so rows with equal scores still have
      // one fixed order, by name.
      standings.push_back(
          {static_cast<std::int64_t>(i + 1), "Peserta " + std::to_string(i), c.scores[i], 0, 0, 0});
    }
    // The rows are sorted in place, so row i below is the i-th best, not the i-th to join.
    rank_standings(standings);
    ASSERT_EQ(standings.size(), c.ranks_best_first.size()) << c.name;
    for (std::size_t i = 0; i < standings.size(); ++i) {
      EXPECT_EQ(standings[i].rank, c.ranks_best_first[i]) << c.name << " row " << i;
      if (i > 0) {
        // Ranks alone would not show that the rows were sorted, so the descending scores are
        // checked as well.
        EXPECT_GE(standings[i - 1].total_score, standings[i].total_score) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace lumra::service::versus
