/*
 * Draws piece questions and explanations from a PieceModel. The question shows a board of tinted
 * squares with the gap left empty, plus five option pieces in the option panels. The explanation
 * shows the right piece with its turn, the board with the gap filled in, and a verdict row with
 * short notes for the wrong pieces.
 */
#include "keping_pelengkap/keping_pelengkap.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

void DrawBoard(Canvas& canvas, const PieceModel& m, Rect area, bool filled) {
  const Grid grid = Grid::Fit(area, m.n, m.n, 110);
  for (int y = 0; y < m.n; ++y) {
    for (int x = 0; x < m.n; ++x) {
      // Gap squares get no tint here; they are drawn afterwards, either filled green or only
      // outlined.
      if (Contains(m.hole, {x, y})) continue;
      canvas.FillRect(grid.Cell(x, y), palette::kTintBlue);
      canvas.StrokeRect(grid.Cell(x, y), palette::kInk, weight::kThin);
    }
  }
  if (filled) {
    DrawCells(canvas, grid, m.hole, palette::kTintGreen, palette::kRight, weight::kNormal);
  } else {
    for (const GridCell& c : m.hole)
      canvas.StrokeRect(grid.Cell(c.x, c.y), palette::kMuted, weight::kThin, 0, true);
  }
}

void DrawOptions(Canvas& canvas, const std::array<Rect, 5>& panels, const PieceModel& m) {
  for (int i = 0; i < 5; ++i) {
    DrawShapeIn(canvas, panels[i].Inset(12), m.options[i], 46, palette::kTintAmber, palette::kInk);
  }
}

int RightSlot(const PieceModel& m) {
  for (int i = 0; i < 5; ++i) {
    // The first slot marked "benar" wins, and a model without one yields slot 0.
    if (m.mistakes[i] == "benar") return i;
  }
  return 0;
}

}  // namespace

void KepingPelengkap::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const PieceModel m = PieceModel::FromJson(model);
  DrawBoard(canvas, m, {420, 60, 600, 560}, false);
  DrawOptions(canvas, canvas.OptionPanels(), m);
}

void KepingPelengkap::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const PieceModel m = PieceModel::FromJson(model);
  const int right = RightSlot(m);
  // TurnsOnto gives the quarter turns that take the shown piece onto the gap. A value of 0 shows
  // "tanpa diputar" and 2 shows 180° with no direction. A value of 1 shows 90° "searah jarum jam"
  // (clockwise), and 3 shows 90° "berlawanan arah jarum jam".
  const int turn = TurnsOnto(m.options[right], m.hole);
  DrawStepTitle(canvas, {60, 70}, "Keping " + std::string(1, static_cast<char>('A' + right)));
  DrawShapeIn(canvas, {60, 110, 300, 380}, m.options[right], 70, palette::kTintAmber,
              palette::kInk);
  canvas.Arrow({400, 300}, {610, 300}, palette::kAccent, weight::kBold);
  if (turn == 0) {
    canvas.TextCentered("tanpa diputar", {505, 250}, text_size::kSmall, palette::kAccent, true);
  } else {
    canvas.TextCentered(turn == 2 ? "180°" : "90°", {505, 250}, text_size::kLabel, palette::kAccent,
                        true);
    const char* way = turn == 1 ? "searah" : turn == 3 ? "berlawanan arah" : "";
    canvas.TextCentered(way, {505, 350}, text_size::kSmall, palette::kAccent, true);
    if (turn != 2)
      canvas.TextCentered("jarum jam", {505, 390}, text_size::kSmall, palette::kAccent, true);
  }
  DrawStepTitle(canvas, {700, 70}, "Terpasang tepat di bagian kosong");
  DrawBoard(canvas, m, {700, 100, 600, 480}, true);
  std::vector<std::string> notes;
  // The right piece gets an empty note because PieceSlipShort has no entry for "benar".
  for (const std::string& mistake : m.mistakes)
    notes.push_back(mistake == "benar" ? "" : PieceSlipShort(mistake));
  DrawOptions(canvas, DrawVerdictRow(canvas, right, notes), m);
}

}  // namespace lumra::spatial
