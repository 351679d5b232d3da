#pragma once
// Notched silhouettes: squares joined edge to edge, some outer edges bitten by a triangular
// notch. Quarter turns and mirror images act on squares and notches alike, so "the same shape
// turned" is a comparison of normalized shapes, never of pictures.
#include <vector>

namespace lumra::spatial {

struct Notch {
  int col = 0;
  int row = 0;
  int side = 0;  // 0 top, 1 right, 2 bottom, 3 left
  auto operator<=>(const Notch&) const = default;
};

struct Square {
  int col = 0;
  int row = 0;
  auto operator<=>(const Square&) const = default;
};

struct Silhouette {
  std::vector<Square> squares;
  std::vector<Notch> notches;
  bool operator==(const Silhouette&) const = default;
};

// Shifted to start at column 0 and row 0, squares and notches sorted.
Silhouette Normalize(Silhouette shape);
// A quarter turn clockwise on screen (rows grow downwards), `turns` times.
Silhouette Turn(const Silhouette& shape, int turns);
// The mirror image across a vertical line.
Silhouette Mirror(const Silhouette& shape);
// True when `candidate` is `reference` turned by some quarter turns (no mirroring).
bool IsTurnOf(const Silhouette& reference, const Silhouette& candidate);
// True when the shape's mirror image is not one of its turns: only then can mirror images be
// told apart from turns at all.
bool IsChiral(const Silhouette& shape);
bool HasSquare(const Silhouette& shape, int col, int row);
// A notch must sit on an outer edge of a square of the shape.
bool NotchesOnOuterEdges(const Silhouette& shape);

}  // namespace lumra::spatial
