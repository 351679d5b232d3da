// How a versus question pays out and how the standings are ranked: pure rules, kept apart
// from storage so they can be read and tested as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumra::service::versus {

// Seconds of the intermission between a question and the next one.
inline constexpr std::int64_t kIntermissionSec = 10;

// A question of difficulty d puts d × 10 points in its pool.
std::int64_t points_pool(std::int64_t difficulty);
// The fastest correct answer earns d × 3 on top of its share.
std::int64_t fastest_bonus(std::int64_t difficulty);

struct Payout {
  std::int64_t points = 0;  // share plus any bonus
  std::int64_t remaining_pool = 0;
};

// The `answer_order`-th correct answer (1 for the fastest) takes half of what is left in the
// pool, rounded up, so every earlier correct answer is worth at least as much as a later one
// and the pool is never overdrawn.
Payout pay_correct_answer(std::int64_t difficulty, std::int64_t remaining_pool,
                          std::int64_t answer_order);

struct Standing {
  std::int64_t user_id = 0;
  std::string display_name;
  std::int64_t total_score = 0;
  std::int64_t correct_count = 0;
  std::int64_t wrong_count = 0;
  std::int64_t rank = 0;  // filled by rank_standings
};

// Orders best first and ranks them: equal scores share a rank and the next score's rank
// skips the places they took (1, 1, 3).
void rank_standings(std::vector<Standing>& standings);

}  // namespace lumra::service::versus
