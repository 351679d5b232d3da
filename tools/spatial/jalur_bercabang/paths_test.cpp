#include "jalur_bercabang/paths.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

// A 3×2 grid: crossings 0 1 2 / 3 4 5, exits 6 (under column 0) and 7 (under column 2).
PathNetwork Grid3x2(std::vector<Edge> edges) {
  PathNetwork n;
  n.cols = 3;
  n.rows = 2;
  n.start_col = 1;
  n.exit_cols = {0, 2};
  n.edges = std::move(edges);
  n.edges.push_back({3, 6});
  n.edges.push_back({5, 7});
  return n;
}

TEST(Paths, OnlyJoinedExitsAreReachable) {
  struct Case {
    const char* name;
    std::vector<Edge> edges;
    std::vector<bool> reachable;
  };
  const Case cases[] = {
      {"straight down then left", {{1, 4}, {4, 3}}, {true, false}},
      {"both sides open", {{1, 4}, {4, 3}, {4, 5}}, {true, true}},
      // The gap between 4 and 5 looks like nothing, but it stops the walk.
      {"gap next to the exit", {{1, 4}, {4, 3}, {1, 2}}, {true, false}},
      // A detour round the top still gets there.
      {"detour", {{1, 0}, {0, 3}, {1, 2}, {2, 5}}, {true, true}},
      {"start cut off", {{0, 3}, {4, 5}}, {false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReachableExits(Grid3x2(c.edges)), c.reachable) << c.name;
  }
}

TEST(Paths, RouteListsTheWalk) {
  const PathNetwork n = Grid3x2({{1, 0}, {0, 3}, {1, 2}});
  EXPECT_EQ(Route(n, 1, 6), (std::vector<int>{1, 0, 3, 6}));
  EXPECT_TRUE(Route(n, 1, 7).empty());
}

}  // namespace
}  // namespace lumra::spatial
