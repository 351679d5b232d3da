/*
 * Geometry of notched silhouettes. Turn and Mirror move squares and notch sides together and
 * finish with Normalize, which shifts the shape to column and row 0 and sorts both lists. The
 * defaulted == therefore compares shapes regardless of position or insertion order, and IsTurnOf
 * and IsChiral are built on those comparisons.
 */
#include "siluet_berlekuk/silhouette.h"

#include <algorithm>

namespace lumra::spatial {

Silhouette Normalize(Silhouette shape) {
  if (shape.squares.empty()) return shape;
  int min_col = shape.squares[0].col, min_row = shape.squares[0].row;
  for (const Square& s : shape.squares) {
    min_col = std::min(min_col, s.col);
    min_row = std::min(min_row, s.row);
  }
  for (Square& s : shape.squares) s = {s.col - min_col, s.row - min_row};
  for (Notch& n : shape.notches) n = {n.col - min_col, n.row - min_row, n.side};
  std::sort(shape.squares.begin(), shape.squares.end());
  std::sort(shape.notches.begin(), shape.notches.end());
  return shape;
}

Silhouette Turn(const Silhouette& shape, int turns) {
  Silhouette out = shape;
  // Any count, negative included, is reduced to 0..3: -1 gives 3 quarter turns.
  for (int t = 0; t < ((turns % 4) + 4) % 4; ++t) {
    // (x, y) → (−y, x) is clockwise when y grows downwards; the top side becomes the right.
    for (Square& s : out.squares) s = {-s.row, s.col};
    for (Notch& n : out.notches) n = {-n.row, n.col, (n.side + 1) % 4};
  }
  return Normalize(out);
}

Silhouette Mirror(const Silhouette& shape) {
  Silhouette out = shape;
  for (Square& s : out.squares) s.col = -s.col;
  for (Notch& n : out.notches) {
    n.col = -n.col;
    // Top and bottom (0, 2) stay; 1 and 3 swap since 4 − 1 = 3.
    if (n.side % 2 == 1) n.side = 4 - n.side;  // right ↔ left
  }
  return Normalize(out);
}

bool IsTurnOf(const Silhouette& reference, const Silhouette& candidate) {
  const Silhouette target = Normalize(candidate);
  for (int t = 0; t < 4; ++t) {
    // Turn normalizes even at 0 turns, so reference need not be normalized beforehand.
    if (Turn(reference, t) == target) return true;
  }
  return false;
}

bool IsChiral(const Silhouette& shape) { return !IsTurnOf(shape, Mirror(shape)); }

bool HasSquare(const Silhouette& shape, int col, int row) {
  return std::find(shape.squares.begin(), shape.squares.end(), Square{col, row}) !=
         shape.squares.end();
}

bool NotchesOnOuterEdges(const Silhouette& shape) {
  static constexpr int kDc[] = {0, 1, 0, -1};
  static constexpr int kDr[] = {-1, 0, 1, 0};
  for (const Notch& n : shape.notches) {
    if (!HasSquare(shape, n.col, n.row)) return false;
    if (HasSquare(shape, n.col + kDc[n.side], n.row + kDr[n.side])) return false;
  }
  return true;
}

}  // namespace lumra::spatial
