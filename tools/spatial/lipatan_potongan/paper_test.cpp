#include "lipatan_potongan/paper.h"

#include <gtest/gtest.h>

#include "lipatan_potongan/lipatan_potongan.h"

namespace lumra::spatial {
namespace {

using F = FoldKind;

TEST(Paper, UnfoldingMirrorsEveryHoleAcrossEachFold) {
  struct Case {
    const char* name;
    std::vector<FoldKind> folds;
    Holes punches;
    Holes expected;
  };
  const Case cases[] = {
      // Close to the fold line stays close to it on the other side: mirrored, not slid.
      {"one fold", {F::kLeftOntoRight}, {{2, 1}}, {{1, 1}, {2, 1}}},
      {"one fold, far edge", {F::kLeftOntoRight}, {{3, 0}}, {{0, 0}, {3, 0}}},
      {"two folds",
       {F::kLeftOntoRight, F::kTopOntoBottom},
       {{3, 3}},
       {{0, 0}, {3, 0}, {0, 3}, {3, 3}}},
      // The second fold halves the half: its line is at column 1 of the remaining left half.
      {"same way twice",
       {F::kRightOntoLeft, F::kRightOntoLeft},
       {{0, 2}},
       {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {"three folds",
       {F::kBottomOntoTop, F::kLeftOntoRight, F::kTopOntoBottom},
       {{2, 1}},
       {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 0}, {2, 0}, {1, 3}, {2, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Unfold(4, c.folds, c.punches), c.expected) << c.name;
}

TEST(Paper, FoldsThatCannotHalveThePaperAreRefused) {
  EXPECT_TRUE(Regions(4, {F::kLeftOntoRight, F::kLeftOntoRight, F::kLeftOntoRight}).empty());
  EXPECT_EQ(Regions(4, {F::kLeftOntoRight, F::kBottomOntoTop}).back(), (Region{2, 4, 0, 2}));
  // A punch where the paper no longer is cannot be made.
  EXPECT_THROW(Unfold(4, {F::kLeftOntoRight}, {{0, 0}}), std::invalid_argument);
}

TEST(Paper, TheSlipsGiveWhatACarelessLearnerDraws) {
  const std::vector<FoldKind> folds{F::kLeftOntoRight, F::kTopOntoBottom};
  const Holes punch{{2, 2}};
  const Holes right = Unfold(4, folds, punch);
  ASSERT_EQ(right, (Holes{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  // The first fold left closed: only the top-bottom pair.
  EXPECT_EQ(WithFoldLeftClosed(4, folds, punch, 0), (Holes{{2, 1}, {2, 2}}));
  // The first fold's holes slid two columns left instead of mirrored.
  EXPECT_EQ(WithHolesCopied(4, folds, punch, 0), (Holes{{0, 1}, {2, 1}, {0, 2}, {2, 2}}));
  // The second fold opened across a vertical line instead of the horizontal one: all four
  // holes end up in one row.
  EXPECT_EQ(WithWrongLine(4, folds, punch, 1), (Holes{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
  for (const Holes& slip :
       {WithFoldLeftClosed(4, folds, punch, 0), WithHolesCopied(4, folds, punch, 0),
        WithWrongLine(4, folds, punch, 1)}) {
    EXPECT_NE(slip, right);
  }
}

}  // namespace
}  // namespace lumra::spatial
