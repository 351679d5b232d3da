/*
 * Pins the generator's exact output, the independence of its streams, its range and evenness, and
 * shuffling. It also checks the set table's ids, image paths, difficulty ramp and answer-letter
 * balance.
 */
#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sets.h"

namespace lumra::spatial {
namespace {

TEST(Random, SameSeedSameNumbersOnEveryMachine) {
  // Fixed values: a change here changes every image and record.
  Random random(42);
  EXPECT_EQ(random.Next(), 0xBDD732262FEB6E95ULL);
  Random a = Random::For("jaring_benda", 1), b = Random::For("jaring_benda", 1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Below(1000), b.Below(1000));
}

TEST(Random, StreamsDifferByFamilyNumberAndAttempt) {
  const auto first = [](Random r) { return r.Next(); };
  const std::uint64_t base = first(Random::For("jaring_benda", 1));
  EXPECT_NE(base, first(Random::For("jaring_benda", 2)));
  EXPECT_NE(base, first(Random::For("roda_sabuk", 1)));
  // Changing only the family, only the number or only the attempt must change the first value.
  EXPECT_NE(base, first(Random::For("jaring_benda", 1, 1)));
}

TEST(Random, BelowCoversTheRangeEvenly) {
  Random random(7);
  int counts[6] = {};
  for (int i = 0; i < 60000; ++i) {
    const int v = random.Below(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[v];
  }
  // 60000 draws over six values expect 10000 each, with 500 allowed either way.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Between(3, 5);
    ASSERT_TRUE(v >= 3 && v <= 5);
  }
}

TEST(Random, ShuffleIsAPermutation) {
  Random random(9);
  std::vector<int> items(50);
  std::iota(items.begin(), items.end(), 0);
  auto shuffled = items;
  random.Shuffle(shuffled);
  // With fifty items, this seed is not expected to leave the order unchanged. Sorting afterwards
  // proves that nothing was lost or duplicated.
  EXPECT_NE(shuffled, items);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
}

TEST(Sets, IdsAndImageNumbers) {
  const SetInfo& first = *FindSet("jaring_benda");
  // Consecutive questions of this set are ten ids apart.
  EXPECT_EQ(QuestionId(first, 1), 25886);
  EXPECT_EQ(QuestionId(first, 2), 25896);
  EXPECT_EQ(QuestionImagePath(25886), "/media/spasial-baru-20260908/baru_q0008.png");
  EXPECT_EQ(ExplanationImagePath(25896), "/media/spasial-baru-20260908/baru_e0018.png");
  std::vector<int> offsets;
  for (const SetInfo& set : AllSets()) offsets.push_back(set.offset);
  std::sort(offsets.begin(), offsets.end());
  // The ten sets take the offsets one to ten, each exactly once.
  EXPECT_EQ(offsets, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Sets, DifficultySpreadsOverTheRange) {
  for (const SetInfo& set : AllSets()) {
    EXPECT_EQ(TingkatFor(set, 1), set.tingkatMin) << set.family;
    // The first question gets the minimum level and the last gets the maximum, and levels never
    // fall in between.
    EXPECT_EQ(TingkatFor(set, kQuestionsPerSet), set.tingkatMaks) << set.family;
    for (int n = 2; n <= kQuestionsPerSet; ++n) {
      EXPECT_GE(TingkatFor(set, n), TingkatFor(set, n - 1)) << set.family;
    }
  }
}

TEST(Sets, AnswerLettersAreBalancedAndFixedRowsHold) {
  for (const SetInfo& set : AllSets()) {
    const auto slots = AnswerSlots(set);
    ASSERT_EQ(slots.size(), 40u);
    for (int letter = 0; letter < 5; ++letter) {
      // Forty slots, with each of the five letters exactly eight times.
      EXPECT_EQ(std::count(slots.begin(), slots.end(), letter), 8) << set.family;
    }
  }
  const auto first = AnswerSlots(*FindSet("jaring_benda"));
  EXPECT_EQ(first[0], 4);  // E
  EXPECT_EQ(first[1], 0);  // A
}

}  // namespace
}  // namespace lumra::spatial
