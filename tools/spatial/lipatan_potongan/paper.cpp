/*
 * Models the folded sheet. Regions gives the paper still showing after each fold, MirrorAcross
 * reflects a hole across a fold's line, and Unfold uses both to open the folds in reverse order
 * and collect every hole. Before Unfold mirrors anything, Regions must succeed and every punch
 * must lie in its last region.
 */
#include "lipatan_potongan/paper.h"

#include <stdexcept>

namespace lumra::spatial {

std::vector<Region> Regions(int size, const std::vector<FoldKind>& folds) {
  std::vector<Region> regions{{0, size, 0, size}};
  for (FoldKind fold : folds) {
    Region r = regions.back();
    const bool vertical_line = fold == FoldKind::kLeftOntoRight || fold == FoldKind::kRightOntoLeft;
    // A fold needs an even span of at least 2 cells across its line. A 1-cell or odd span makes
    // the whole result empty.
    const int span = vertical_line ? r.c1 - r.c0 : r.r1 - r.r0;
    if (span < 2 || span % 2 != 0) return {};
    // Left onto right keeps the right half by moving c0 to the middle, and the other folds work
    // the same way. On a 4-cell sheet, left onto right followed by bottom onto top gives
    // {2,4,0,2}.
    const int mc = (r.c0 + r.c1) / 2, mr = (r.r0 + r.r1) / 2;
    switch (fold) {
      case FoldKind::kLeftOntoRight:
        r.c0 = mc;
        break;
      case FoldKind::kRightOntoLeft:
        r.c1 = mc;
        break;
      case FoldKind::kTopOntoBottom:
        r.r0 = mr;
        break;
      case FoldKind::kBottomOntoTop:
        r.r1 = mr;
        break;
    }
    regions.push_back(r);
  }
  return regions;
}

Hole MirrorAcross(Hole hole, const Region& region, FoldKind fold) {
  if (fold == FoldKind::kLeftOntoRight || fold == FoldKind::kRightOntoLeft) {
    // Reflects within the region's columns: in {0,4}, column 2 goes to 1 and column 3 to 0; in
    // {0,2}, column 0 goes to 1.
    hole.col = region.c0 + region.c1 - 1 - hole.col;
  } else {
    hole.row = region.r0 + region.r1 - 1 - hole.row;
  }
  return hole;
}

Holes Unfold(int size, const std::vector<FoldKind>& folds, const Holes& punches) {
  const auto regions = Regions(size, folds);
  if (regions.empty()) throw std::invalid_argument("the paper cannot be folded that way");
  const Region& last = regions.back();
  for (const Hole& h : punches) {
    if (h.col < last.c0 || h.col >= last.c1 || h.row < last.r0 || h.row >= last.r1) {
      throw std::invalid_argument("a punch outside the folded paper");
    }
  }
  Holes holes = punches;
  // Opening fold i shows the layer that was folded over: the mirror of every hole so far.
  for (int i = static_cast<int>(folds.size()) - 1; i >= 0; --i) {
    Holes opened = holes;
    // Each opening at most doubles the set. Because Holes is a set, a mirror that lands on an
    // existing hole merges with it.
    for (const Hole& h : holes) opened.insert(MirrorAcross(h, regions[i], folds[i]));
    holes = std::move(opened);
  }
  return holes;
}

std::string FoldName(FoldKind fold) {
  switch (fold) {
    case FoldKind::kLeftOntoRight:
      return "kiri ke kanan";
    case FoldKind::kRightOntoLeft:
      return "kanan ke kiri";
    case FoldKind::kTopOntoBottom:
      return "atas ke bawah";
    case FoldKind::kBottomOntoTop:
      return "bawah ke atas";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

}  // namespace lumra::spatial
