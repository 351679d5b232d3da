#pragma once
// Cube nets: six squares in a plane, folded into a cube. The folding tracks each square's
// outward normal, so opposite faces are read off the folded cube, not guessed from the
// picture.
#include <array>
#include <optional>
#include <vector>

namespace lumra::spatial {

struct Cell {
  int col = 0;
  int row = 0;
  bool operator==(const Cell&) const = default;
  auto operator<=>(const Cell&) const = default;
};

struct Vec3 {
  int x = 0;
  int y = 0;
  int z = 0;
  bool operator==(const Vec3&) const = default;
  Vec3 operator-() const { return {-x, -y, -z}; }
};

// A square after folding: its outward normal and where the net's right and down point on it.
struct FoldedFace {
  Vec3 normal;
  Vec3 right;
  Vec3 down;
};

// Folds the net around square `root`, which keeps normal +z with the net's right on +x and
// down on +y. Empty when the squares are not a cube net (two squares land on one face, or
// the squares are not joined).
std::optional<std::vector<FoldedFace>> Fold(const std::vector<Cell>& net, int root = 0);

// For every square, the square that ends up opposite it; empty when not a cube net.
std::optional<std::vector<int>> Opposites(const std::vector<Cell>& net);

// Every cube net in every orientation (rotations and mirror images), each shifted to start at
// column 0 and row 0 and sorted, in a fixed order.
const std::vector<std::vector<Cell>>& AllOrientedNets();
// The eleven nets up to rotation and mirroring.
int CountDistinctNets();

// Steps between two squares moving only across shared edges.
int NetDistance(const std::vector<Cell>& net, int a, int b);
// Two squares in one row or column with exactly one square between them.
bool InStraightLine(const std::vector<Cell>& net, int a, int b);
// Two squares at the ends of a Z (three steps: one way, across, the same way again).
bool AtEndsOfZ(const std::vector<Cell>& net, int a, int b);

}  // namespace lumra::spatial
