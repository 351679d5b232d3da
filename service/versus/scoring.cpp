/*
 * Prices the answers to a versus question and ranks the standings. The pool and the first answer's
 * bonus both grow linearly with difficulty. Each correct answer takes half of what is left, and
 * ranking sorts the rows before it gives out shared ranks.
 */
#include "service/versus/scoring.hpp"

#include <algorithm>

namespace lumra::service::versus {

std::int64_t points_pool(std::int64_t difficulty) { return difficulty * 10; }

std::int64_t fastest_bonus(std::int64_t difficulty) { return difficulty * 3; }

Payout pay_correct_answer(std::int64_t difficulty, std::int64_t remaining_pool,
                          std::int64_t answer_order) {
  // A negative pool counts as 0, and adding 1 before halving rounds up: a pool of 30 gives 15, a
  // pool of 1 gives 1 and a pool of 0 gives 0, so the pool reaches exactly 0.
  std::int64_t share = (std::max<std::int64_t>(remaining_pool, 0) + 1) / 2;
  Payout payout;
  // The bonus comes on top of the share and is not taken from the pool.
  payout.points = share + (answer_order == 1 ? fastest_bonus(difficulty) : 0);
  payout.remaining_pool = std::max<std::int64_t>(remaining_pool, 0) - share;
  return payout;
}

void rank_standings(std::vector<Standing>& standings) {
  // Best score first; equal scores are ordered by name and then by user id.
  std::sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
    if (a.total_score != b.total_score) return a.total_score > b.total_score;
    if (a.display_name != b.display_name) return a.display_name < b.display_name;
    return a.user_id < b.user_id;
  });
  for (std::size_t i = 0; i < standings.size(); ++i) {
    bool tied = i > 0 && standings[i].total_score == standings[i - 1].total_score;
    // A tie copies the previous row's rank, otherwise the rank is the position: 30, 30, 10 gives
    // 1, 1, 3.
    standings[i].rank = tied ? standings[i - 1].rank : static_cast<std::int64_t>(i + 1);
  }
}

}  // namespace lumra::service::versus
