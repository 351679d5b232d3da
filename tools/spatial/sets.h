#pragma once
// The ten sets in family order, their question ids and image paths.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "family.h"

namespace lumra::spatial {

struct SetInfo {
  int order;  // 1..10, the family order of every list of sets
  std::string_view family;
  std::string_view slug;
  std::string_view nama;
  int tingkatMin;
  int tingkatMaks;
  // Question n of the set has id kIdBase + 10·(n−1) + offset; the offsets 1..10 are a
  // permutation, so ids are unique and fill 25879..26278.
  int offset;
};

inline constexpr int kQuestionsPerSet = 40;
inline constexpr int kIdBase = 25878;
inline constexpr std::string_view kMediaFolder = "spasial-baru-20260908";
inline constexpr std::string_view kDate = "2026-09-13";

const std::vector<SetInfo>& AllSets();
const SetInfo* FindSet(std::string_view family);

int QuestionId(const SetInfo& set, int nomor);
// The four digits of the image names: id − 25878, zero padded.
std::string ImageNumber(int id);
std::string QuestionImagePath(int id);     // /media/spasial-baru-20260908/baru_q0008.png
std::string ExplanationImagePath(int id);  // /media/spasial-baru-20260908/baru_e0008.png

// Difficulty rises through the set: the range split into equal runs of consecutive numbers.
int TingkatFor(const SetInfo& set, int nomor);
// The answer letter (0..4) of every question: each letter eight times in a shuffled order,
// with the rows whose answers are fixed put in place.
std::vector<int> AnswerSlots(const SetInfo& set);

// The family's implementation, or null while the family is not written yet.
std::unique_ptr<Family> MakeFamily(std::string_view family);
// Each helper's families live in their own file, so neither edits the other's list.
std::unique_ptr<Family> MakeFamilyA(std::string_view family);
std::unique_ptr<Family> MakeFamilyB(std::string_view family);

}  // namespace lumra::spatial
