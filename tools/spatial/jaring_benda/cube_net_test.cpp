#include "jaring_benda/cube_net.h"

#include <gtest/gtest.h>

#include <string>

#include "jaring_benda/jaring_benda.h"

namespace lumra::spatial {
namespace {

// Squares from rows of text, '#' marking a square, numbered in reading order.
std::vector<Cell> Net(std::initializer_list<std::string> rows) {
  std::vector<Cell> cells;
  int r = 0;
  for (const std::string& row : rows) {
    for (int c = 0; c < static_cast<int>(row.size()); ++c) {
      if (row[c] == '#') cells.push_back({c, r});
    }
    ++r;
  }
  return cells;
}

TEST(CubeNet, ThereAreElevenNets) { EXPECT_EQ(CountDistinctNets(), 11); }

TEST(CubeNet, ShapesThatDoNotFoldAreRefused) {
  EXPECT_FALSE(Opposites(Net({"###", "###"})));      // a 2×3 block overlaps itself
  EXPECT_FALSE(Opposites(Net({"######"})));          // a strip wraps onto its first squares
  EXPECT_FALSE(Opposites(Net({"####.", "...##"})));  // two pieces
  EXPECT_FALSE(Opposites(Net({"#####"})));           // five squares
}

struct OppositeCase {
  const char* name;
  std::vector<Cell> net;
  std::vector<int> opposite;  // by square number, reading order
};

TEST(CubeNet, OppositeFacesOfHandFoldedNets) {
  const OppositeCase cases[] = {
      // 0 / 1 2 3 4 / 5: the row's alternate squares, and the two caps.
      {"cross", Net({"#...", "####", "#..."}), {5, 3, 4, 1, 2, 0}},
      // caps on far ends: still each other's opposite, five steps apart.
      {"long caps", Net({"#...", "####", "...#"}), {5, 3, 4, 1, 2, 0}},
      // the staircase: every pair sits at the ends of a Z.
      {"staircase", Net({"##..", ".##.", "..##"}), {3, 4, 5, 0, 1, 2}},
      // 2-3-1: 0 1 / . 2 3 4 / . . 5  (0↔2? no: 0 and 2 meet at a corner and end up beside
      // each other; 0's opposite is 3 at the ends of the Z 0-1-2-3).
      {"two three one", Net({"##...", ".###.", "...#."}), {3, 5, 4, 0, 2, 1}},
  };
  for (const OppositeCase& c : cases) {
    const auto opposite = Opposites(c.net);
    ASSERT_TRUE(opposite) << c.name;
    EXPECT_EQ(*opposite, c.opposite) << c.name;
  }
}

TEST(CubeNet, FoldingTurnsNeighboursAwayFromTheViewer) {
  const auto folded = Fold(Net({".#.", "###", ".#.", ".#."}), 2);  // root: the cross's centre
  ASSERT_TRUE(folded);
  EXPECT_EQ((*folded)[2].normal, (Vec3{0, 0, 1}));
  EXPECT_EQ((*folded)[3].normal, (Vec3{1, 0, 0}));   // right of the root
  EXPECT_EQ((*folded)[1].normal, (Vec3{-1, 0, 0}));  // left
  EXPECT_EQ((*folded)[4].normal, (Vec3{0, 1, 0}));   // below
  EXPECT_EQ((*folded)[5].normal, (Vec3{0, 0, -1}));  // two below: the back
}

TEST(CubeNet, DifficultyFollowsTheRuleThatFindsTheOpposite) {
  const auto cross = Net({"#...", "####", "#..."});
  EXPECT_EQ(JaringTingkat(cross, 1), 3);  // 1 and 3 in a line with 2 between
  const auto stairs = Net({"##..", ".##.", "..##"});
  EXPECT_EQ(JaringTingkat(stairs, 0), 4);  // a Z
  EXPECT_TRUE(AtEndsOfZ(stairs, 0, 3));
  EXPECT_FALSE(InStraightLine(stairs, 0, 3));
  EXPECT_EQ(JaringTingkat(Net({"#...", "####", "...#"}), 0), 5);  // the caps, five apart
  // Squares two apart in a line but with a gap between them are not in a straight line.
  EXPECT_FALSE(InStraightLine(Net({"#.#", "###"}), 0, 1));
}

TEST(CubeNet, CornerNeighboursAreNeverOpposite) {
  // The usual mistake: squares that touch at a corner look far apart but fold side by side.
  for (const auto& net : AllOrientedNets()) {
    const auto opposite = *Opposites(net);
    for (int a = 0; a < 6; ++a) {
      const Cell p = net[a], q = net[opposite[a]];
      EXPECT_FALSE(std::abs(p.col - q.col) == 1 && std::abs(p.row - q.row) == 1);
    }
  }
}

}  // namespace
}  // namespace lumra::spatial
