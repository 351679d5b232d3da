// Practice (`latihan`) picks cards by weakness: a family of questions the learner often
// gets wrong, or gets right only slowly, comes up more often and sooner.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumra::service::learning {

struct FamilyRecord {
  std::int64_t attempts = 0;
  std::int64_t correct = 0;
  std::int64_t slow_correct = 0;  // correct answers that took longer than the card's time
};

struct Candidate {
  std::int64_t card_id = 0;
  std::string family;
  bool due = false;  // seen before and due again; otherwise never seen
  std::int64_t due_at = 0;
  std::int64_t position = 0;
};

// A correct answer is slow when it took longer than the time a card of this difficulty
// deserves: 15 seconds per difficulty step.
bool is_slow(std::int64_t time_spent_ms, std::int64_t difficulty);

// In (0, 1): the share of answers in the family that were wrong, with a slow correct
// answer counting half, smoothed so an untried family sits at one half.
double weakness(const FamilyRecord& record);

// Up to `limit` candidates, weakest families first. Families share the batch in
// proportion to their weakness; within a family, due cards (oldest first) precede new
// ones (in topic order).
std::vector<std::int64_t> pick_by_weakness(std::vector<Candidate> candidates,
                                           const std::map<std::string, FamilyRecord>& families, std::size_t limit);

}  // namespace lumra::service::learning
