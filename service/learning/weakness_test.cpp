// The practice picker: weak families first and more often, slow-but-right counts as weak,
// due cards before new ones within a family.
#include "service/learning/weakness.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumra::service::learning {
namespace {

std::vector<Candidate> new_cards(const std::string& family, std::int64_t first_id, int count) {
  std::vector<Candidate> cards;
  // position equals the id, so topic order follows the ids.
  for (int i = 0; i < count; ++i) cards.push_back({first_id + i, family, false, 0, first_id + i});
  return cards;
}

std::vector<Candidate> pool() {
  auto cards = new_cards("antonim", 100, 10);
  auto more = new_cards("sinonim", 200, 10);
  cards.insert(cards.end(), more.begin(), more.end());
  more = new_cards("analogi", 300, 10);
  cards.insert(cards.end(), more.begin(), more.end());
  return cards;
}

long from_family(const std::vector<std::int64_t>& ids, std::int64_t first_id) {
  // Each family's ids lie in a block of 100 starting at first_id.
  return std::count_if(ids.begin(), ids.end(), [&](auto id) { return id >= first_id && id < first_id + 100; });
}

TEST(Weakness, LowAccuracyFamilyLeadsAndGetsMorePlaces) {
  // Weaknesses: antonim 2/12, sinonim 9/12, analogi 5/12, so sinonim's first card has the lowest
  // key, 12/9.
  std::map<std::string, FamilyRecord> families{{"antonim", {10, 9, 0}}, {"sinonim", {10, 2, 0}},
                                               {"analogi", {10, 6, 0}}};
  auto picked = pick_by_weakness(pool(), families, 12);
  ASSERT_EQ(picked.size(), 12u);
  EXPECT_EQ(picked.front(), 200);  // sinonim, its first card
  EXPECT_GT(from_family(picked, 200), from_family(picked, 300));
  EXPECT_GT(from_family(picked, 300), from_family(picked, 100));
  EXPECT_GE(from_family(picked, 100), 1);  // a strong family still comes up
}

TEST(Weakness, CorrectButSlowCountsAsWeaker) {
  // slow scores (0 + 3 + 1) / 10 = 0.4, against 1/10 for fast.
  FamilyRecord fast{8, 8, 0}, slow{8, 8, 6};
  EXPECT_GT(weakness(slow), weakness(fast));
  std::map<std::string, FamilyRecord> families{{"antonim", fast}, {"sinonim", slow}, {"analogi", fast}};
  auto picked = pick_by_weakness(pool(), families, 6);
  EXPECT_EQ(picked.front(), 200);
  EXPECT_GT(from_family(picked, 200), from_family(picked, 100));
}

TEST(Weakness, UntriedFamiliesShareEvenlyAndDueCardsComeFirst) {
  auto cards = pool();
  // Two due antonim cards; 151 fell due earlier, so it leads its family ahead of the new cards.
  cards.push_back({150, "antonim", true, 5000, 50});
  cards.push_back({151, "antonim", true, 4000, 51});
  // With no records every family weighs 0.5, so keys run 2, 4, 6 per round and nine picks give
  // each family three.
  auto picked = pick_by_weakness(cards, {}, 9);
  EXPECT_EQ(from_family(picked, 100), 3);
  EXPECT_EQ(from_family(picked, 200), 3);
  EXPECT_EQ(from_family(picked, 300), 3);
  auto first_antonim = std::find_if(picked.begin(), picked.end(), [](auto id) { return id >= 100 && id < 200; });
  ASSERT_NE(first_antonim, picked.end());
  EXPECT_EQ(*first_antonim, 151);  // the longest overdue
  // Each round holds one card of each of the three families, so antonim's second card, 150, comes
  // three places after 151.
  EXPECT_EQ(*std::next(std::find(picked.begin(), picked.end(), 151), 3), 150);
}

TEST(Weakness, SlowMeansLongerThanTheCardDeserves) {
  EXPECT_FALSE(is_slow(15000, 1));
  EXPECT_TRUE(is_slow(15001, 1));
  // Difficulty 4 allows 60000 ms; difficulty 5 allows 75000.
  EXPECT_FALSE(is_slow(60000, 4));
  EXPECT_TRUE(is_slow(80000, 5));
  EXPECT_DOUBLE_EQ(weakness({}), 0.5);
}

}  // namespace
}  // namespace lumra::service::learning
