/*
 * Draws transparent-sheet questions and explanations from a SheetModel. The question shows each
 * sheet with its marks, a turn note for each turned sheet, plus signs between the sheets, "= ?"
 * and the five options. The explanation redraws each sheet already turned through TurnedInFrame,
 * in its own colour. It then fills an empty sheet with the squares from Stack, labels each with
 * the numbers of the sheets that mark it, and adds a verdict row.
 */
#include <numbers>

#include "lapisan_transparan/lapisan_transparan.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

constexpr double kPi = std::numbers::pi;

// A sheet of film: pale, ruled, with its marks as dark squares slightly inset.
Grid DrawSheet(Canvas& canvas, Rect area, int n, const Cells& marks, double max_cell,
               Color mark = palette::kInk) {
  const Grid grid = Grid::Fit(area, n, n, max_cell);
  // The frame spans exactly the n by n cells that the marks are placed in.
  const Rect frame{grid.origin.x, grid.origin.y, grid.cell * n, grid.cell * n};
  canvas.FillRect(frame.Inset(-8), palette::kPanel, 10);
  canvas.StrokeRect(frame.Inset(-8), palette::kMuted, weight::kThin, 10);
  DrawGridLines(canvas, grid, palette::kRule, weight::kThin);
  for (const GridCell& c : marks)
    canvas.FillRect(grid.Cell(c.x, c.y).Inset(grid.cell * 0.1), mark, 4);
  // The grid is returned so the explanation can place the stack's squares on an empty sheet.
  return grid;
}

void DrawOptions(Canvas& canvas, const std::array<Rect, 5>& panels, const SheetModel& m) {
  for (int i = 0; i < 5; ++i) DrawSheet(canvas, panels[i].Inset(16), m.n, m.options[i], 46);
}

void TurnNote(Canvas& canvas, Point center, int turn) {
  // Turn 1 draws the clockwise arc and label. Any other value gets the counter-clockwise ones, and
  // callers pass only non-zero turns.
  if (turn == 1) {
    canvas.ArcArrow({center.x - 150, center.y - 12}, 22, -kPi * 0.9, kPi * 0.4, palette::kAccent,
                    weight::kNormal);
  } else {
    canvas.ArcArrow({center.x - 150, center.y - 12}, 22, -kPi * 0.1, -kPi * 1.4, palette::kAccent,
                    weight::kNormal);
  }
  canvas.Text("putar 90°", {center.x - 110, center.y - 14}, text_size::kBody, palette::kAccent,
              Align::kLeft, true);
  canvas.Text(turn == 1 ? "searah jarum jam" : "berlawanan arah", {center.x - 110, center.y + 26},
              text_size::kSmall, palette::kAccent);
}

}  // namespace

void LapisanTransparan::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const SheetModel m = SheetModel::FromJson(model);
  for (size_t s = 0; s < m.sheets.size(); ++s) {
    // Sheets sit 400 units apart starting at x = 60, so with three sheets the last one starts at
    // 860.
    const double x = 60 + s * 400;
    canvas.TextCentered("Lembar " + std::to_string(s + 1), {x + 150, 90}, text_size::kLabel,
                        palette::kInk, true);
    DrawSheet(canvas, {x, 130, 300, 300}, m.n, m.sheets[s].marks, 75);
    if (m.sheets[s].turn != 0) TurnNote(canvas, {x + 150, 520}, m.sheets[s].turn);
    if (s + 1 < m.sheets.size())
      canvas.TextCentered("+", {x + 350, 280}, text_size::kTitle, palette::kMuted, true);
  }
  canvas.TextCentered("= ?", {1320, 280}, text_size::kTitle, palette::kInk, true);
  DrawOptions(canvas, canvas.OptionPanels(), m);
}

void LapisanTransparan::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const SheetModel m = SheetModel::FromJson(model);
  // Each sheet as it is laid down (turned already), its marks in its own colour.
  static constexpr Color kSheetColors[] = {palette::kAccent, palette::kHighlight, palette::kRight};
  for (size_t s = 0; s < m.sheets.size(); ++s) {
    // The narrower 250-unit spacing puts sheet 3 at x = 540, which leaves room for the "=" at 800
    // and the stack at 860.
    const double x = 40 + s * 250;
    canvas.TextCentered("Lembar " + std::to_string(s + 1), {x + 100, 50}, text_size::kSmall,
                        palette::kInk, true);
    if (m.sheets[s].turn)
      canvas.TextCentered("(sudah diputar)", {x + 100, 88}, text_size::kSmall, palette::kAccent);
    DrawSheet(canvas, {x, 125, 200, 200}, m.n,
              TurnedInFrame(m.sheets[s].marks, m.n, m.sheets[s].turn), 50, kSheetColors[s]);
    if (s + 1 < m.sheets.size())
      canvas.TextCentered("+", {x + 225, 210}, text_size::kLabel, palette::kMuted, true);
  }
  canvas.TextCentered("=", {800, 210}, text_size::kTitle, palette::kMuted, true);
  DrawStepTitle(canvas, {860, 60}, "Tumpukan");
  const Grid grid = DrawSheet(canvas, {860, 90, 480, 480}, m.n, {}, 110);
  // Every dark square of the stack names the sheets it comes from.
  for (const GridCell& c : Stack(m.n, m.sheets)) {
    const Rect cell = grid.Cell(c.x, c.y).Inset(grid.cell * 0.1);
    canvas.FillRect(cell, palette::kInk, 4);
    std::string from;
    // Sheet numbers join with "+", so a square marked on sheets 1 and 3 reads "1+3". Three sources
    // give "1+2+3", which is longer than 3 characters and switches to small text.
    for (size_t s = 0; s < m.sheets.size(); ++s) {
      if (Contains(TurnedInFrame(m.sheets[s].marks, m.n, m.sheets[s].turn), c)) {
        from += (from.empty() ? "" : "+") + std::to_string(s + 1);
      }
    }
    canvas.TextCentered(from, cell.Center(), from.size() > 3 ? text_size::kSmall : text_size::kBody,
                        palette::kPaper, true);
  }
  canvas.Paragraph(
      "Angka pada petak gelap = lembar asal tanda itu. Tanda yang bertumpuk tetap gelap.",
      {40, 380, 760, 200}, text_size::kSmall, palette::kMuted);
  // The last slot marked "benar" becomes the right one; if none is marked, slot 0 stays.
  int right = 0;
  std::vector<std::string> notes;
  for (int i = 0; i < 5; ++i) {
    notes.push_back(m.mistakes[i] == "benar" ? "" : SheetSlipShort(m.mistakes[i]));
    if (m.mistakes[i] == "benar") right = i;
  }
  DrawOptions(canvas, DrawVerdictRow(canvas, right, notes), m);
}

}  // namespace lumra::spatial
