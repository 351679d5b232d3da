/*
 * Draws the building-view question and its explanation. A plan grid shows how many cubes stand on
 * each cell, an arrow marks the viewer's side, and each of the five options is a row of stacked
 * squares. The explanation reuses the plan and arrow, rings the tallest cell on each line of
 * sight, draws the resulting view with numbers, and redraws the options under a verdict row. Both
 * screens scale the options by the tallest stack across all options.
 */
#include <algorithm>

#include "tampak_bangunan/tampak_bangunan.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

constexpr Rect kPlanArea{150, 100, 480, 360};

// Empty cells keep the paper colour, heights 1 and 2 are blue, 3 and up amber.
Color HeightTint(int h) {
  return h == 0 ? palette::kPaper : h <= 2 ? palette::kTintBlue : palette::kTintAmber;
}

Grid DrawPlan(Canvas& canvas, const BuildingModel& m) {
  const Grid grid = Grid::Fit(kPlanArea, m.cols, m.rows, 110);
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.cols; ++c) {
      canvas.FillRect(grid.Cell(c, r), HeightTint(m.At(c, r)));
      canvas.TextCentered(std::to_string(m.At(c, r)), grid.Center(c, r), text_size::kTitle,
                          m.At(c, r) == 0 ? palette::kMuted : palette::kInk, true);
    }
  }
  // Thin grid lines go first, then the heavier outer border on top.
  DrawGridLines(canvas, grid, palette::kInk, weight::kThin);
  const double left = grid.origin.x;
  const double top = grid.origin.y;
  const double right = left + grid.cols * grid.cell;
  const double bottom = top + grid.rows * grid.cell;
  canvas.StrokeRect({left, top, right - left, bottom - top}, palette::kInk, weight::kNormal);
  // The "belakang" (back) and "depan" (front) labels set the orientation that DrawViewer's sides
  // refer to.
  canvas.TextCentered("belakang", {(left + right) / 2, top - 30}, text_size::kSmall,
                      palette::kMuted);
  canvas.TextCentered("depan", {(left + right) / 2, bottom + 34}, text_size::kSmall,
                      palette::kMuted);
  return grid;
}

// The arrow of the viewer, outside the plan on the side seen, pointing at it.
void DrawViewer(Canvas& canvas, const Grid& grid, Side side) {
  const double left = grid.origin.x;
  const double top = grid.origin.y;
  const double right = left + grid.cols * grid.cell;
  const double bottom = top + grid.rows * grid.cell;
  // Arrow tips stop 58 off the top and bottom, beyond the labels at 30 above and 34 below, and 24
  // off the unlabelled sides.
  const Point mid{(left + right) / 2, (top + bottom) / 2};
  Point from;
  Point to;
  switch (side) {
    case Side::kFront:
      from = {mid.x, bottom + 140};
      to = {mid.x, bottom + 58};
      break;
    case Side::kBack:
      from = {mid.x, top - 150};
      to = {mid.x, top - 58};
      break;
    case Side::kRight:
      from = {right + 150, mid.y};
      to = {right + 24, mid.y};
      break;
    case Side::kLeft:
      from = {left - 140, mid.y};
      to = {left - 24, mid.y};
      break;
  }
  canvas.Arrow(from, to, palette::kAccent, weight::kBold);
  canvas.FillCircle(from, 12, palette::kAccent);
}

void DrawView(Canvas& canvas, Rect area, const std::vector<int>& view, int tallest, double max_cell,
              bool numbered = false) {
  if (view.empty()) return;
  const double label_room = numbered ? 50 : 0;
  // tallest must be at least 1. Example: the explanation's 500 by 360 area with 4 columns, tallest
  // 3 and numbers gives min(80, 125, 100) = 80.
  const double cell =
      std::min({max_cell, area.w / view.size(), (area.h - 10 - label_room) / tallest});
  const double width = cell * view.size();
  const double x0 = area.x + (area.w - width) / 2;
  // Centres a stack of height tallest in the room left above the labels. For that example ground =
  // y + (310 + 240) / 2 = y + 275, leaving 35 above and below.
  const double ground = area.y + (area.h - label_room + tallest * cell) / 2;
  for (size_t c = 0; c < view.size(); ++c) {
    for (int level = 0; level < view[c]; ++level) {
      const Rect square{x0 + c * cell, ground - (level + 1) * cell, cell, cell};
      canvas.FillRect(square, palette::kTintBlue);
      canvas.StrokeRect(square, palette::kInk, weight::kThin);
    }
    if (numbered) {
      canvas.TextCentered(std::to_string(view[c]), {x0 + (c + 0.5) * cell, ground + 34},
                          text_size::kBody, palette::kAccent, true);
    }
  }
  canvas.Line({x0 - 12, ground}, {x0 + width + 12, ground}, palette::kInk, weight::kNormal);
}

// Starting at 1 keeps DrawView's divisor nonzero when every option is all zeros.
int Tallest(const BuildingModel& m) {
  int tallest = 1;
  for (const auto& option : m.options) {
    for (int h : option) tallest = std::max(tallest, h);
  }
  return tallest;
}

}  // namespace

void TampakBangunan::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const BuildingModel m = BuildingModel::FromJson(model);
  const Grid grid = DrawPlan(canvas, m);
  DrawViewer(canvas, grid, m.side);
  const double x = 860;
  canvas.Text("Denah dari atas", {x, 170}, text_size::kTitle, palette::kInk, Align::kLeft, true);
  canvas.Paragraph("Angka = banyak kubus yang bertumpuk pada petak itu.", {x, 210, 520, 120},
                   text_size::kBody, palette::kMuted);
  canvas.Text("Dilihat dari sisi " + SideName(m.side), {x, 400}, text_size::kLabel,
              palette::kAccent, Align::kLeft, true);
  const std::array<Rect, 5> panels = canvas.OptionPanels();
  const int tallest = Tallest(m);
  // All five panels share tallest and the 48 cap, so equal heights look equal across options.
  for (int i = 0; i < 5; ++i) DrawView(canvas, panels[i].Inset(6), m.options[i], tallest, 48);
}

void TampakBangunan::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const BuildingModel m = BuildingModel::FromJson(model);
  const Grid grid = DrawPlan(canvas, m);
  DrawViewer(canvas, grid, m.side);
  // Ring the tallest stack of every line of sight: those are what the viewer sees.
  for (const SightLine& line : SightLines(m, m.side)) {
    // Strict > keeps the first cell of the line when several share the greatest height.
    auto best = line.front();
    for (const auto& cell : line) {
      if (m.At(cell.first, cell.second) > m.At(best.first, best.second)) best = cell;
    }
    canvas.StrokeRect(grid.Cell(best.first, best.second).Inset(6), palette::kHighlight,
                      weight::kBold, 6);
  }
  const double x = 820;
  DrawStepTitle(canvas, {x, 120}, "Tertinggi per garis pandang");
  canvas.Text("(kotak oranye), dari kiri ke kanan:", {x, 165}, text_size::kSmall, palette::kMuted);
  const std::vector<int> view = View(m, m.side);
  // Here the scale comes from the computed view itself, not from the options.
  DrawView(canvas, {x, 200, 500, 360}, view, *std::max_element(view.begin(), view.end()), 80, true);
  std::vector<std::string> notes;
  int right = 0;
  for (int i = 0; i < 5; ++i) {
    // "benar" marks the correct option: it gets no note, and its index becomes the verdict row's
    // highlighted one.
    notes.push_back(m.mistakes[i] == "benar" ? "" : BuildingSlipShort(m.mistakes[i]));
    if (m.mistakes[i] == "benar") right = i;
  }
  const std::array<Rect, 5> panels = DrawVerdictRow(canvas, right, notes);
  const int tallest = Tallest(m);
  for (int i = 0; i < 5; ++i) DrawView(canvas, panels[i].Inset(6), m.options[i], tallest, 48);
}

}  // namespace lumra::spatial
