/*
 * Draws the branching-path puzzle: a grid of crossings joined by path edges, a start above the top
 * row and symbol-marked exits below the bottom row. A Layout derived only from the grid size turns
 * node numbers into page points, so the question and explanation place every node identically. The
 * question shows the network in ink with the exit symbols as options; the explanation greys the
 * network, overlays in green the route to the reachable exit, crosses each gap and highlights the
 * matching option.
 */
#include <algorithm>

#include "jalur_bercabang/jalur_bercabang.h"
#include "records.h"
#include "symbols.h"

namespace lumra::spatial {
namespace {

constexpr double kTop = 170;     // the top row of crossings
constexpr double kBottom = 550;  // the bottom row
constexpr double kExitY = 632;   // the exit markers

struct Layout {
  double x0 = 0, dx = 0, dy = 0;
};

Layout LayoutFor(const PathNetwork& n) {
  // Spacing shrinks to fit 1240 px but never exceeds 150; for 6 columns 1240 / 5 = 248 gives 150,
  // width 750 and x0 = (1440 - 750) / 2 = 345.
  const double dx = std::min(1240.0 / (n.cols - 1), 150.0);
  const double width = dx * (n.cols - 1);
  // Rows spread evenly from kTop to kBottom; 5 rows give a gap of 380 / 4 = 95.
  return {(Canvas::kWidth - width) / 2, dx, (kBottom - kTop) / (n.rows - 1)};
}

Point Place(const PathNetwork& n, const Layout& l, int node) {
  // Node numbers at or past cols·rows are exits, drawn under their column at the exit height.
  if (node >= n.cols * n.rows) {
    const int exit = node - n.cols * n.rows;
    return {l.x0 + n.exit_cols[exit] * l.dx, kExitY};
  }
  // Crossings are numbered row by row, so column is node % cols and row is node / cols.
  return {l.x0 + (node % n.cols) * l.dx, kTop + (node / n.cols) * l.dy};
}

Point StartPoint(const PathNetwork& n, const Layout& l) {
  return {l.x0 + n.start_col * l.dx, kTop - 80};
}

void DrawNetwork(Canvas& canvas, const PathModel& m, Color color) {
  const PathNetwork& n = m.network;
  const Layout l = LayoutFor(n);
  const Point start = StartPoint(n, l);
  // The start sits 80 px above the top row; this stub joins it to its crossing so the walk visibly
  // begins there.
  canvas.Line(start, Place(n, l, n.Node(n.start_col, 0)), color, 12);
  for (const auto& [a, b] : n.edges) canvas.Line(Place(n, l, a), Place(n, l, b), color, 12);
}

void DrawMarkers(Canvas& canvas, const PathModel& m) {
  const PathNetwork& n = m.network;
  const Layout l = LayoutFor(n);
  const Point start = StartPoint(n, l);
  canvas.FillCircle(start, 30, palette::kRight);
  canvas.Text("MULAI", {start.x, start.y - 42}, text_size::kSmall, palette::kRight, Align::kCenter,
              true);
  for (size_t g = 0; g < n.exit_cols.size(); ++g) {
    const Point at = Place(n, l, n.ExitNode(static_cast<int>(g)));
    // The paper fill hides the line ending under the marker, so the symbol stays readable.
    canvas.FillCircle(at, 38, palette::kPaper);
    canvas.StrokeCircle(at, 38, palette::kInk, weight::kNormal);
    DrawSymbol(canvas, static_cast<Symbol>(m.symbols[g]), at, 56, palette::kInk);
  }
}

void DrawOptionSymbols(Canvas& canvas, const PathModel& m, const std::array<Rect, 5>& panels) {
  for (int i = 0; i < 5; ++i) {
    const Point c = panels[i].Center();
    canvas.StrokeCircle(c, 70, palette::kInk, weight::kNormal);
    // Each option holds an exit index, and the symbol shown is that exit's symbol.
    DrawSymbol(canvas, static_cast<Symbol>(m.symbols[m.options[i]]), c, 92, palette::kInk);
  }
}

}  // namespace

void JalurBercabang::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const PathModel m = PathModel::FromJson(model);
  DrawNetwork(canvas, m, palette::kInk);
  DrawMarkers(canvas, m);
  // No argument, so no panel is ringed in the question.
  DrawOptionSymbols(canvas, m, canvas.OptionPanels());
}

void JalurBercabang::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const PathModel m = PathModel::FromJson(model);
  const PathNetwork& n = m.network;
  const Layout l = LayoutFor(n);
  const auto reachable = ReachableExits(n);
  int right = 0;
  // Keeps the last reachable exit among the first five; the puzzle intends exactly one.
  for (int g = 0; g < 5; ++g) {
    if (reachable[g]) right = g;
  }
  // Grey network first, so the green route and the crosses lie on top of it.
  DrawNetwork(canvas, m, palette::kRule);
  // The walk that gets out, in green over the grey network.
  const auto route = Route(n, n.Node(n.start_col, 0), n.ExitNode(right));
  std::vector<Point> points{StartPoint(n, l)};
  for (int node : route) points.push_back(Place(n, l, node));
  canvas.Polyline(points, palette::kRight, 14);
  // Every gap that stops another exit.
  for (const auto& [a, b] : m.cuts) {
    // Each cut is marked at the midpoint between its two nodes.
    canvas.Cross((Place(n, l, a) + Place(n, l, b)) * 0.5, 40, palette::kWrong);
  }
  // Markers go after the route so the start and exit circles cover the route's ends.
  DrawMarkers(canvas, m);
  const Point exit = Place(n, l, n.ExitNode(right));
  canvas.StrokeCircle(exit, 48, palette::kRight, weight::kBold);

  // Finds which option slot names the right exit, so OptionPanels rings that panel.
  int right_slot = 0;
  for (int i = 0; i < 5; ++i) {
    if (m.options[i] == right) right_slot = i;
  }
  DrawOptionSymbols(canvas, m, canvas.OptionPanels(right_slot));
}

}  // namespace lumra::spatial
