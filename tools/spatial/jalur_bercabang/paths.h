#pragma once
// A network of paths on a grid of crossings: which exits can be walked to from the start.
// Crossings are numbered row by row (row · cols + col); exits are extra nodes after them,
// joined to a crossing of the bottom row.
#include <utility>
#include <vector>

namespace lumra::spatial {

using Edge = std::pair<int, int>;

struct PathNetwork {
  int cols = 0;
  int rows = 0;
  int start_col = 0;           // the start joins the top row here
  std::vector<int> exit_cols;  // exit i joins the bottom row at this column
  std::vector<Edge> edges;     // paths between nodes, exits included

  int Node(int col, int row) const { return row * cols + col; }
  int ExitNode(int exit) const { return cols * rows + exit; }
};

// For each exit, whether a walk from the start along the paths reaches it.
std::vector<bool> ReachableExits(const PathNetwork& network);
// The nodes of the walk from `from` to `to`, both included; empty when they are not joined.
std::vector<int> Route(const PathNetwork& network, int from, int to);

}  // namespace lumra::spatial
