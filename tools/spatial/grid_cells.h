#pragma once
// Sets of grid squares, the material of the piece, transparency and building puzzles: turning
// and mirroring them, comparing shapes regardless of where they sit, storing and drawing them.
#include <boost/json.hpp>
#include <compare>
#include <vector>

#include "canvas.h"

namespace lumra::spatial {

// x to the right, y downwards, as on the page.
struct GridCell {
  int x = 0;
  int y = 0;
  bool operator==(const GridCell&) const = default;
  auto operator<=>(const GridCell&) const = default;
};
using Cells = std::vector<GridCell>;

Cells Sorted(Cells cells);
// Moved so the smallest x and y are 0, and sorted: equal shapes compare equal.
Cells Normalized(const Cells& cells);
// A quarter turn clockwise on the page, `turns` times (any integer).
Cells Turned(const Cells& cells, int turns);
// Left and right swapped.
Cells Mirrored(const Cells& cells);
// Inside an n × n frame that is itself turned (a transparent sheet): stays within the frame.
Cells TurnedInFrame(const Cells& cells, int n, int turns);
// The quarter turns (0..3) that bring `shape` onto `target`, or -1 when none does
// (mirroring not allowed).
int TurnsOnto(const Cells& shape, const Cells& target);
bool SameShapeTurned(const Cells& a, const Cells& b);
// Every square reachable from the first through shared edges.
bool Connected(const Cells& cells);
bool Contains(const Cells& cells, GridCell cell);
int Width(const Cells& cells);
int Height(const Cells& cells);

boost::json::array CellsToJson(const Cells& cells);
Cells CellsFromJson(const boost::json::array& array);

// Squares of a shape drawn on `grid`, filled, with their outline.
void DrawCells(Canvas& canvas, const Grid& grid, const Cells& cells, Color fill, Color line,
               double width);
// A normalized shape centred in `area`, squares at most `max_cell`; returns the grid used.
Grid DrawShapeIn(Canvas& canvas, Rect area, const Cells& cells, double max_cell, Color fill,
                 Color line);

// "90° searah jarum jam" and its kin, for the texts.
std::string TurnName(int turns);

}  // namespace lumra::spatial
