#pragma once
// A square sheet of paper folded in halves, punched through every layer and unfolded. Holes
// are cells of the sheet's grid; unfolding mirrors every hole across the fold line, last fold
// first.
#include <set>
#include <string>
#include <vector>

namespace lumra::spatial {

enum class FoldKind {
  kLeftOntoRight = 0,
  kRightOntoLeft = 1,
  kTopOntoBottom = 2,
  kBottomOntoTop = 3,
};

struct Hole {
  int col = 0;
  int row = 0;
  auto operator<=>(const Hole&) const = default;
};
using Holes = std::set<Hole>;

// The part of the sheet still showing, in cells of the unfolded sheet: [c0, c1) × [r0, r1).
struct Region {
  int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  bool operator==(const Region&) const = default;
};

// The region after each fold: element 0 is the whole sheet, element i the paper after fold i.
// Empty when a fold cannot halve the paper (an odd number of cells across).
std::vector<Region> Regions(int size, const std::vector<FoldKind>& folds);

// The mirror image of a hole across the line of a fold made on `region`.
Hole MirrorAcross(Hole hole, const Region& region, FoldKind fold);

// Where the holes are once the sheet is opened again. Punches must lie in the folded paper.
Holes Unfold(int size, const std::vector<FoldKind>& folds, const Holes& punches);

std::string FoldName(FoldKind fold);  // "kiri ke kanan", …

}  // namespace lumra::spatial
