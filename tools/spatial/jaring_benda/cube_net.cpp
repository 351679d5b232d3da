/*
 * Folds six-square shapes into a cube and answers questions about cube nets. Fold walks the net
 * breadth first from a root square, giving each neighbour a frame a quarter turn from its
 * parent's, and Opposites pairs squares with opposite normals. AllOrientedNets grows every fixed
 * six-square shape and keeps those Fold accepts, and CountDistinctNets merges them under rotation
 * and mirroring. The last three functions measure pairs of squares on the flat net.
 */
#include "cube_net.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>

namespace lumra::spatial {
namespace {

// Linear search; -1 when the cell is not in the net.
int IndexOf(const std::vector<Cell>& net, Cell cell) {
  for (size_t i = 0; i < net.size(); ++i) {
    if (net[i] == cell) return static_cast<int>(i);
  }
  return -1;
}

// Shifts the squares so the smallest column and row are 0 and sorts them row by row, so equal
// shapes compare equal; cells must not be empty.
std::vector<Cell> Normalized(std::vector<Cell> cells) {
  int min_col = cells[0].col, min_row = cells[0].row;
  for (const Cell& c : cells) {
    min_col = std::min(min_col, c.col);
    min_row = std::min(min_row, c.row);
  }
  for (Cell& c : cells) c = {c.col - min_col, c.row - min_row};
  std::sort(cells.begin(), cells.end(),
            [](Cell a, Cell b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  return cells;
}

// Rotation by quarter turns, then an optional mirror, of a set of squares.
std::vector<Cell> Orient(const std::vector<Cell>& cells, int quarter_turns, bool mirror) {
  std::vector<Cell> out;
  for (Cell c : cells) {
    // One quarter turn maps (col, row) to (-row, col): (1, 0) becomes (0, 1), then (-1, 0).
    for (int i = 0; i < quarter_turns; ++i) c = {-c.row, c.col};
    if (mirror) c.col = -c.col;
    out.push_back(c);
  }
  return Normalized(out);
}

// Right, left, down, up, with rows growing downward.
constexpr Cell kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

std::optional<std::vector<FoldedFace>> Fold(const std::vector<Cell>& net, int root) {
  if (net.size() != 6) return std::nullopt;
  std::vector<std::optional<FoldedFace>> faces(net.size());
  faces[root] = FoldedFace{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  std::deque<int> queue{root};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    const FoldedFace f = *faces[at];
    for (const Cell step : kSteps) {
      const int next = IndexOf(net, {net[at].col + step.col, net[at].row + step.row});
      if (next < 0 || faces[next]) continue;
      // Folding across the shared edge turns the neighbour a quarter turn away from the
      // viewer: the direction we moved becomes its normal, and our normal its way back.
      FoldedFace g = f;
      // Stepping right, the neighbour's normal becomes our right and its right our negated normal:
      // from the root, the right neighbour gets normal +x and right -z.
      if (step.col == 1) g = {f.right, -f.normal, f.down};
      if (step.col == -1) g = {-f.right, f.normal, f.down};
      if (step.row == 1) g = {f.down, f.right, -f.normal};
      if (step.row == -1) g = {-f.down, f.right, f.normal};
      faces[next] = g;
      queue.push_back(next);
    }
  }
  std::vector<FoldedFace> folded;
  for (const auto& f : faces) {
    // A square never reached means the net is not joined; a repeated normal means two squares fold
    // onto one face. Six squares with six different axis normals cover every face once.
    if (!f) return std::nullopt;
    for (const FoldedFace& other : folded) {
      if (other.normal == f->normal) return std::nullopt;
    }
    folded.push_back(*f);
  }
  return folded;
}

std::optional<std::vector<int>> Opposites(const std::vector<Cell>& net) {
  const auto folded = Fold(net);
  if (!folded) return std::nullopt;
  std::vector<int> opposite(6, -1);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      // Every normal is a unit axis vector and all six differ, so each square finds exactly one
      // opposite.
      if ((*folded)[j].normal == -(*folded)[i].normal) opposite[i] = j;
    }
  }
  return opposite;
}

const std::vector<std::vector<Cell>>& AllOrientedNets() {
  // Built once, on first call. Each round adds one edge-adjacent square to every shape in every
  // possible place, and normalizing plus the set drop duplicates, so after five rounds each fixed
  // six-square shape appears once.
  static const std::vector<std::vector<Cell>> nets = [] {
    // Grow every fixed hexomino square by square and keep those that fold.
    std::set<std::vector<Cell>> shapes{{{0, 0}}};
    for (int size = 1; size < 6; ++size) {
      std::set<std::vector<Cell>> grown;
      for (const auto& shape : shapes) {
        for (const Cell c : shape) {
          for (const Cell step : kSteps) {
            const Cell n{c.col + step.col, c.row + step.row};
            if (IndexOf(shape, n) >= 0) continue;
            auto bigger = shape;
            bigger.push_back(n);
            grown.insert(Normalized(bigger));
          }
        }
      }
      shapes = std::move(grown);
    }
    std::vector<std::vector<Cell>> out;
    for (const auto& shape : shapes) {
      if (Fold(shape)) out.push_back(shape);
    }
    return out;
  }();
  return nets;
}

int CountDistinctNets() {
  std::set<std::vector<Cell>> canonical;
  for (const auto& net : AllOrientedNets()) {
    std::vector<Cell> best = net;
    for (int turns = 0; turns < 4; ++turns) {
      // The canonical form is the smallest of the eight turned and mirrored copies, so every
      // orientation of one net maps to the same entry.
      for (bool mirror : {false, true}) best = std::min(best, Orient(net, turns, mirror));
    }
    canonical.insert(best);
  }
  return static_cast<int>(canonical.size());
}

int NetDistance(const std::vector<Cell>& net, int a, int b) {
  std::vector<int> dist(net.size(), -1);
  dist[a] = 0;
  std::deque<int> queue{a};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (const Cell step : kSteps) {
      const int next = IndexOf(net, {net[at].col + step.col, net[at].row + step.row});
      if (next >= 0 && dist[next] < 0) {
        dist[next] = dist[at] + 1;
        queue.push_back(next);
      }
    }
  }
  // -1 when b cannot be reached from a.
  return dist[b];
}

bool InStraightLine(const std::vector<Cell>& net, int a, int b) {
  const Cell p = net[a], q = net[b];
  if (p.row == q.row && std::abs(p.col - q.col) == 2) {
    // Both squares are two apart along a row, and the square midway must be present: (0, 1) and
    // (2, 1) need (1, 1).
    return IndexOf(net, {(p.col + q.col) / 2, p.row}) >= 0;
  }
  if (p.col == q.col && std::abs(p.row - q.row) == 2) {
    return IndexOf(net, {p.col, (p.row + q.row) / 2}) >= 0;
  }
  return false;
}

bool AtEndsOfZ(const std::vector<Cell>& net, int a, int b) {
  const Cell p = net[a], q = net[b];
  const int dc = q.col - p.col, dr = q.row - p.row;
  // Two squares along one axis and one across: the two middle squares of the Z must exist,
  // one of the two ways round.
  auto has = [&](int c, int r) { return IndexOf(net, {p.col + c, p.row + r}) >= 0; };
  if (std::abs(dc) == 2 && std::abs(dr) == 1) {
    const int sc = dc / 2;
    // With p = (0, 0) and q = (2, 1), sc = 1 and the Z needs (1, 0) and (1, 1): right, down,
    // right.
    return has(sc, 0) && has(sc, dr);
  }
  if (std::abs(dr) == 2 && std::abs(dc) == 1) {
    const int sr = dr / 2;
    return has(0, sr) && has(dc, sr);
  }
  return false;
}

}  // namespace lumra::spatial
