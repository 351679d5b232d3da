#include <cmath>
#include <numbers>

#include "jaring_benda/jaring_benda.h"
#include "jaring_benda/model.h"
#include "records.h"
#include "symbols.h"

namespace lumra::spatial {
namespace {

Grid NetGrid(const NetModel& m, Rect area, double max_cell) {
  int cols = 0, rows = 0;
  for (const Cell& c : m.net) {
    cols = std::max(cols, c.col + 1);
    rows = std::max(rows, c.row + 1);
  }
  return Grid::Fit(area, cols, rows, max_cell);
}

void DrawFace(Canvas& canvas, Rect r, Color fill) {
  canvas.FillRect(r, fill);
  canvas.StrokeRect(r, palette::kInk, weight::kNormal);
}

Symbol SymbolOf(const NetModel& m, int face) { return static_cast<Symbol>(m.symbols[face]); }

// The pair "key ↔ face" that an option shows.
void DrawPair(Canvas& canvas, const NetModel& m, int face, Rect panel) {
  const double side = 72;
  const Point c = panel.Center();
  const Rect left{c.x - 108, c.y - side / 2, side, side};
  const Rect right{c.x + 36, c.y - side / 2, side, side};
  DrawFace(canvas, left, palette::kPaper);
  DrawFace(canvas, right, palette::kPaper);
  DrawSymbol(canvas, Symbol::kKey, left.Center(), side * 0.7, palette::kInk);
  DrawSymbol(canvas, SymbolOf(m, face), right.Center(), side * 0.7, palette::kInk);
  canvas.DoubleArrow({c.x - 30, c.y}, {c.x + 30, c.y}, palette::kMuted, weight::kThin);
}

enum class Role { kKey, kAnswer, kWall };

Color RoleTint(Role role) {
  switch (role) {
    case Role::kKey:
      return palette::kTintAmber;
    case Role::kAnswer:
      return palette::kTintGreen;
    case Role::kWall:
      return palette::kTintGray;
  }
  return palette::kPaper;
}

// Isometric projection of a direction, seen from (1, 1, 1) with z up: x to the lower left,
// y to the lower right. (The other way round would show the cube's mirror image.)
Point Project(Vec3 v, double scale) {
  const double c30 = std::sqrt(3.0) / 2;
  return {(v.y - v.x) * c30 * scale, ((v.x + v.y) * 0.5 - v.z) * scale};
}

// The cube folded with the key at the bottom, seen from above: the top is the answer.
void DrawCube(Canvas& canvas, const NetModel& m, int answer, Point origin, double scale) {
  auto folded = *Fold(m.net, m.key);
  // Turn the cube so the key, folded facing +z, faces down, and the net's right wall (+x) is
  // seen on the right-hand face, its lower wall (+y) on the left-hand one: a half turn about
  // the diagonal between x and y.
  auto turn = [](Vec3 v) { return Vec3{v.y, v.x, -v.z}; };
  cairo_t* cr = canvas.cr();
  for (int face = 0; face < 6; ++face) {
    const Vec3 n = turn(folded[face].normal);
    if (n.x < 0 || n.y < 0 || n.z < 0) continue;  // only +x, +y and +z are seen
    const Point center = origin + Project(Vec3{n.x, n.y, n.z}, scale / 2);
    const Point r = Project(turn(folded[face].right), scale);
    const Point d = Project(turn(folded[face].down), scale);
    const std::vector<Point> corners = {center - r * 0.5 - d * 0.5, center + r * 0.5 - d * 0.5,
                                        center + r * 0.5 + d * 0.5, center - r * 0.5 + d * 0.5};
    canvas.FillPolygon(corners, RoleTint(face == answer ? Role::kAnswer : Role::kWall));
    canvas.StrokePolygon(corners, palette::kInk, weight::kNormal);
    cairo_save(cr);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, r.x, r.y, d.x, d.y, center.x, center.y);
    cairo_transform(cr, &matrix);
    DrawSymbol(canvas, SymbolOf(m, face), {0, 0}, 0.62, palette::kInk);
    cairo_restore(cr);
  }
}

}  // namespace

void JaringBenda::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const NetModel m = NetModel::FromJson(model);
  const Grid grid = NetGrid(m, Canvas::kFigure.Inset(20), 150);
  for (int face = 0; face < 6; ++face) {
    const Rect cell = grid.Cell(m.net[face].col, m.net[face].row);
    DrawFace(canvas, cell, palette::kPaper);
    DrawSymbol(canvas, SymbolOf(m, face), cell.Center(), grid.cell * 0.62, palette::kInk);
  }
  const auto panels = canvas.OptionPanels();
  for (int i = 0; i < 5; ++i) DrawPair(canvas, m, m.options[i], panels[i]);
}

void JaringBenda::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const NetModel m = NetModel::FromJson(model);
  const int answer = (*Opposites(m.net))[m.key];
  int answer_slot = 0;
  for (int i = 0; i < 5; ++i) {
    if (m.options[i] == answer) answer_slot = i;
  }

  // Left: the net with each square tinted by the place it takes on the cube.
  canvas.Text("Jaring: warna = letak setelah dilipat", {60, 70}, text_size::kBody, palette::kInk,
              Align::kLeft, true);
  const Grid grid = NetGrid(m, Rect{40, 100, 760, 560}, 140);
  for (int face = 0; face < 6; ++face) {
    const Role role = face == m.key ? Role::kKey : face == answer ? Role::kAnswer : Role::kWall;
    const Rect cell = grid.Cell(m.net[face].col, m.net[face].row);
    DrawFace(canvas, cell, RoleTint(role));
    DrawSymbol(canvas, SymbolOf(m, face), {cell.Center().x, cell.y + cell.h * 0.42},
               grid.cell * 0.5, palette::kInk);
    const char* label = role == Role::kKey ? "alas" : role == Role::kAnswer ? "tutup" : "sisi";
    canvas.Text(label, {cell.Center().x, cell.y + cell.h - 12}, text_size::kSmall, palette::kInk,
                Align::kCenter);
  }

  // Right: the folded cube, key underneath, the answer on top.
  canvas.Text("Setelah dilipat", {1100, 70}, text_size::kBody, palette::kInk, Align::kCenter, true);
  DrawCube(canvas, m, answer, {1100, 380}, 230);
  canvas.Text("kunci di alas, tertutup", {1100, 650}, text_size::kSmall, palette::kMuted,
              Align::kCenter);

  // Bottom: the legend and the pair that answers the question.
  const double y = 730;
  const struct {
    Role role;
    const char* text;
  } legend[] = {{Role::kKey, "kunci = alas"},
                {Role::kWall, "sisi tegak: di samping kunci"},
                {Role::kAnswer, "tutup: lawan kunci"}};
  double x = 60;
  for (const auto& item : legend) {
    canvas.FillRect({x, y - 30, 40, 40}, RoleTint(item.role));
    canvas.StrokeRect({x, y - 30, 40, 40}, palette::kInk, weight::kThin);
    canvas.Text(item.text, {x + 56, y + 2}, text_size::kSmall, palette::kInk);
    x += 56 + canvas.TextWidth(item.text, text_size::kSmall) + 50;
  }
  const Rect result{60, 800, 1320, 200};
  canvas.FillRect(result, palette::kPanel, 16);
  canvas.StrokeRect(result, palette::kRight, weight::kNormal, 16);
  const Rect pair{result.x + 30, result.y + 30, 260, 140};
  DrawPair(canvas, m, answer, pair);
  canvas.Text("Berhadapan dengan kunci: " + SymbolName(static_cast<Symbol>(m.symbols[answer])),
              {result.x + 330, result.y + 88}, text_size::kLabel, palette::kInk, Align::kLeft,
              true);
  canvas.Text("Jawaban: Pola " + OptionLabel(answer_slot), {result.x + 330, result.y + 150},
              text_size::kLabel, palette::kRight, Align::kLeft, true);
}

}  // namespace lumra::spatial
