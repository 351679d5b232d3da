/*
 * Grid shapes are kept as lists of integer cells, and nearly every operation ends by normalizing,
 * shifting to the origin and sorting without duplicates, so shapes compare with plain ==. Turning
 * and mirroring work on raw coordinates and rely on that step to undo negative values, while
 * TurnedInFrame keeps positions inside a fixed square instead. The JSON helpers store each cell as
 * a two-integer array, and the drawing helpers lay cells onto a Canvas Grid.
 */
#include "grid_cells.h"

#include <algorithm>

#include "json_io.h"

namespace lumra::spatial {

// std::unique only drops adjacent repeats, so sorting first is what removes every duplicate; order
// is by x, then y.
Cells Sorted(Cells cells) {
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

// Example: {(2,3),(3,3)} becomes {(0,0),(1,0)}.
Cells Normalized(const Cells& cells) {
  if (cells.empty()) return {};
  int min_x = cells[0].x;
  int min_y = cells[0].y;
  for (const GridCell& c : cells) {
    min_x = std::min(min_x, c.x);
    min_y = std::min(min_y, c.y);
  }
  Cells moved;
  for (const GridCell& c : cells) moved.push_back({c.x - min_x, c.y - min_y});
  return Sorted(std::move(moved));
}

Cells Turned(const Cells& cells, int turns) {
  Cells out = cells;
  // ((turns % 4) + 4) % 4 maps any integer to 0..3, so -1 becomes three clockwise turns.
  for (int t = 0; t < ((turns % 4) + 4) % 4; ++t) {
    // With y pointing down, (x, y) → (-y, x) sends (1,0) to (0,1), a clockwise quarter turn on the
    // page; the negative values are removed by Normalized.
    for (GridCell& c : out) c = {-c.y, c.x};
  }
  return Normalized(out);
}

Cells Mirrored(const Cells& cells) {
  Cells out;
  for (const GridCell& c : cells) out.push_back({-c.x, c.y});
  return Normalized(out);
}

Cells TurnedInFrame(const Cells& cells, int n, int turns) {
  Cells out = cells;
  for (int t = 0; t < ((turns % 4) + 4) % 4; ++t) {
    // Stays within 0..n-1; for n = 3, (0,0) → (2,0). No normalizing, so the position in the frame
    // is kept.
    for (GridCell& c : out) c = {n - 1 - c.y, c.x};
  }
  return Sorted(out);
}

int TurnsOnto(const Cells& shape, const Cells& target) {
  // Turned normalizes too, so the shapes' positions do not matter, and the smallest matching turn
  // is returned.
  const Cells goal = Normalized(target);
  for (int t = 0; t < 4; ++t) {
    if (Turned(shape, t) == goal) return t;
  }
  return -1;
}

bool SameShapeTurned(const Cells& a, const Cells& b) { return TurnsOnto(a, b) >= 0; }

bool Connected(const Cells& cells) {
  if (cells.empty()) return false;
  // Grows the set of reached cells breadth-first; each reached cell scans the whole list for edge
  // neighbours.
  Cells seen{cells[0]};
  for (size_t i = 0; i < seen.size(); ++i) {
    for (const GridCell& c : cells) {
      const int dx = std::abs(c.x - seen[i].x);
      const int dy = std::abs(c.y - seen[i].y);
      if (dx + dy == 1 && !Contains(seen, c)) seen.push_back(c);
    }
  }
  // Comparing with the de-duplicated size keeps repeated input cells from making a connected shape
  // look broken.
  return seen.size() == Sorted(cells).size();
}

bool Contains(const Cells& cells, GridCell cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

int Width(const Cells& cells) {
  int w = 0;
  // Normalizing first means an offset shape still reports its true extent; an empty list gives 0.
  for (const GridCell& c : Normalized(cells)) w = std::max(w, c.x + 1);
  return w;
}

int Height(const Cells& cells) {
  int h = 0;
  for (const GridCell& c : Normalized(cells)) h = std::max(h, c.y + 1);
  return h;
}

boost::json::array CellsToJson(const Cells& cells) {
  boost::json::array array;
  for (const GridCell& c : cells) array.emplace_back(FromInts({c.x, c.y}));
  return array;
}

Cells CellsFromJson(const boost::json::array& array) {
  Cells cells;
  for (const boost::json::value& value : array) {
    const std::vector<int> pair = ToInts(value.as_array());
    // `at` throws std::out_of_range if an entry has fewer than two integers.
    cells.push_back({pair.at(0), pair.at(1)});
  }
  return cells;
}

void DrawCells(Canvas& canvas, const Grid& grid, const Cells& cells, Color fill, Color line,
               double width) {
  // Every fill goes down before any outline, so no cell's fill covers the edge of a neighbour
  // already stroked.
  for (const GridCell& c : cells) canvas.FillRect(grid.Cell(c.x, c.y), fill);
  for (const GridCell& c : cells) canvas.StrokeRect(grid.Cell(c.x, c.y), line, width);
}

Grid DrawShapeIn(Canvas& canvas, Rect area, const Cells& cells, double max_cell, Color fill,
                 Color line) {
  const Cells shape = Normalized(cells);
  const Grid grid = Grid::Fit(area, Width(shape), Height(shape), max_cell);
  DrawCells(canvas, grid, shape, fill, line, weight::kThin);
  return grid;
}

std::string TurnName(int turns) {
  // Same 0..3 reduction as Turned, so the text matches the turn actually applied.
  switch (((turns % 4) + 4) % 4) {
    case 1:
      return "90° searah jarum jam";
    case 2:
      return "180°";
    case 3:
      return "90° berlawanan arah jarum jam";
    default:
      return "tanpa diputar";
  }
}

}  // namespace lumra::spatial
