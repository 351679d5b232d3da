/*
 * Answers reachability questions on a path network by breadth-first search over an undirected
 * adjacency list built from its edges. Route searches from one node and walks parent links back
 * from the target; ReachableExits runs one such search per exit from the start's top-row crossing.
 */
#include "jalur_bercabang/paths.h"

#include <algorithm>
#include <deque>

namespace lumra::spatial {
namespace {

std::vector<std::vector<int>> Neighbours(const PathNetwork& n) {
  // One slot per crossing plus one per exit, matching the numbering of Node and ExitNode; each
  // edge is entered both ways.
  std::vector<std::vector<int>> adj(n.cols * n.rows + n.exit_cols.size());
  for (const auto& [a, b] : n.edges) {
    adj[a].push_back(b);
    adj[b].push_back(a);
  }
  return adj;
}

}  // namespace

std::vector<int> Route(const PathNetwork& network, int from, int to) {
  const auto adj = Neighbours(network);
  std::vector<int> parent(adj.size(), -1);
  // A node is its own parent only at the start, which marks it visited and ends the walk back.
  parent[from] = from;
  std::deque<int> queue{from};
  // The search covers the whole reachable part, not stopping at `to`; breadth-first order gives a
  // route with the fewest edges.
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (int next : adj[at]) {
      if (parent[next] < 0) {
        parent[next] = at;
        queue.push_back(next);
      }
    }
  }
  if (parent[to] < 0) return {};
  std::vector<int> route{to};
  while (route.back() != from) route.push_back(parent[route.back()]);
  std::reverse(route.begin(), route.end());
  return route;
}

std::vector<bool> ReachableExits(const PathNetwork& network) {
  std::vector<bool> reachable;
  const int start = network.Node(network.start_col, 0);
  for (size_t i = 0; i < network.exit_cols.size(); ++i) {
    // Each exit costs a full search from the start; an empty route means that exit is cut off.
    reachable.push_back(!Route(network, start, network.ExitNode(static_cast<int>(i))).empty());
  }
  return reachable;
}

}  // namespace lumra::spatial
