/*
 * Ranks practice candidates by how weak their family is. Candidates are first grouped by family
 * and ordered within it. Each one then gets a key from its rank in the family and the family's
 * weakness, and the lowest keys fill the batch.
 */
#include "service/learning/weakness.hpp"

#include <algorithm>
#include <tuple>

namespace lumra::service::learning {

bool is_slow(std::int64_t time_spent_ms, std::int64_t difficulty) {
  // Difficulty is clamped to 1..5 and the bound is strict: 15000 ms at difficulty 1 is not slow.
  return time_spent_ms > 15000 * std::clamp<std::int64_t>(difficulty, 1, 5);
}

double weakness(const FamilyRecord& r) {
  double misses = static_cast<double>(r.attempts - r.correct) + 0.5 * static_cast<double>(r.slow_correct);
  // Example {10, 2, 0}: (8 + 1) / (10 + 2) = 0.75.
  return (misses + 1.0) / (static_cast<double>(r.attempts) + 2.0);
}

std::vector<std::int64_t> pick_by_weakness(std::vector<Candidate> candidates,
                                           const std::map<std::string, FamilyRecord>& families, std::size_t limit) {
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.family != b.family) return a.family < b.family;
    if (a.due != b.due) return a.due;
    if (a.due && a.due_at != b.due_at) return a.due_at < b.due_at;
    return a.position < b.position;
  });
  // Weighted round robin: the n-th card of a family goes in at n / weakness, so a family
  // twice as weak gets twice the places, and the weakest leads each round.
  struct Slot {
    double key;
    double weakness;
    const Candidate* card;
  };
  std::vector<Slot> slots;
  slots.reserve(candidates.size());
  std::size_t rank = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i == 0 || candidates[i].family != candidates[i - 1].family) rank = 0;
    auto found = families.find(candidates[i].family);
    // A family with no record counts as untried, with weakness 0.5.
    double w = weakness(found == families.end() ? FamilyRecord{} : found->second);
    slots.push_back({static_cast<double>(++rank) / w, w, &candidates[i]});
  }
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    // Equal keys put the weaker family first; stable_sort keeps family-name order among equal
    // weaknesses.
    return std::tie(a.key, b.weakness) < std::tie(b.key, a.weakness);
  });
  std::vector<std::int64_t> picked;
  for (const Slot& slot : slots) {
    if (picked.size() == limit) break;
    picked.push_back(slot.card->card_id);
  }
  return picked;
}

}  // namespace lumra::service::learning
