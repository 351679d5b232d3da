#include <cmath>
#include <numbers>

#include "records.h"
#include "siluet_berlekuk/siluet_berlekuk.h"

namespace lumra::spatial {
namespace {

struct Edge {
  Point a, b, inward;
};

// The corners of a square's side, in clockwise order, and the way into the square.
Edge SideOf(const Square& s, int side) {
  const double c = s.col, r = s.row;
  switch (side) {
    case 0:
      return {{c, r}, {c + 1, r}, {0, 1}};
    case 1:
      return {{c + 1, r}, {c + 1, r + 1}, {-1, 0}};
    case 2:
      return {{c + 1, r + 1}, {c, r + 1}, {0, -1}};
    default:
      return {{c, r + 1}, {c, r}, {1, 0}};
  }
}

std::vector<Point> NotchTriangle(const Notch& n) {
  const Edge e = SideOf({n.col, n.row}, n.side);
  const Point mid = (e.a + e.b) * 0.5;
  const Point along = (e.b - e.a);
  // Deep and wide enough to read at a third of full size, where the options are judged.
  return {mid - along * 0.36, mid + e.inward * 0.5, mid + along * 0.36};
}

// Draws the silhouette centred on `center`, squares of side `cell`, turned `degrees` clockwise.
void DrawShape(Canvas& canvas, const Silhouette& shape, Point center, double cell, double degrees,
               Color fill, Color line) {
  int w = 0, h = 0;
  for (const Square& s : shape.squares) {
    w = std::max(w, s.col + 1);
    h = std::max(h, s.row + 1);
  }
  const double angle = degrees * std::numbers::pi / 180;
  const Point mid{w / 2.0, h / 2.0};
  auto at = [&](Point p) {
    const Point d = (p - mid) * cell;
    return Point{center.x + d.x * std::cos(angle) - d.y * std::sin(angle),
                 center.y + d.x * std::sin(angle) + d.y * std::cos(angle)};
  };
  cairo_t* cr = canvas.cr();
  // Fill the squares, then cut the notches out, inside a group so the cut leaves no trace.
  cairo_push_group(cr);
  // One path for all squares: filled square by square, anti-aliasing would leave seams.
  for (const Square& s : shape.squares) {
    const Point corners[] = {at({1.0 * s.col, 1.0 * s.row}), at({s.col + 1.0, 1.0 * s.row}),
                             at({s.col + 1.0, s.row + 1.0}), at({1.0 * s.col, s.row + 1.0})};
    cairo_move_to(cr, corners[0].x, corners[0].y);
    for (const Point& p : corners) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
  }
  cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  for (const Notch& n : shape.notches) {
    std::vector<Point> tri;
    // The cut reaches a little past the edge, so no anti-aliased trace of the edge is left
    // across the notch's mouth.
    const Edge e = SideOf({n.col, n.row}, n.side);
    const auto corners = NotchTriangle(n);
    const Point out = e.inward * -0.06;
    tri = {at(corners[0] + out), at(corners[1]), at(corners[2] + out)};
    canvas.FillPolygon(tri, fill);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  // The outline: every outer side, detouring round its notch.
  static constexpr int kDc[] = {0, 1, 0, -1};
  static constexpr int kDr[] = {-1, 0, 1, 0};
  for (const Square& s : shape.squares) {
    for (int side = 0; side < 4; ++side) {
      if (HasSquare(shape, s.col + kDc[side], s.row + kDr[side])) continue;
      const Edge e = SideOf(s, side);
      std::vector<Point> path{at(e.a)};
      for (const Notch& n : shape.notches) {
        if (n.col == s.col && n.row == s.row && n.side == side) {
          for (Point p : NotchTriangle(n)) path.push_back(at(p));
        }
      }
      path.push_back(at(e.b));
      canvas.Polyline(path, line, weight::kThin);
    }
  }
}

double CellFor(const Silhouette& shape, double room, int degrees = 0) {
  int w = 0, h = 0;
  for (const Square& s : shape.squares) {
    w = std::max(w, s.col + 1);
    h = std::max(h, s.row + 1);
  }
  // Upright shapes use the whole room; at other angles the bounding box's diagonal must fit.
  if (degrees % 90 == 0) return room / std::max(w, h);
  return room / std::sqrt(1.0 * w * w + h * h);
}

int RightSlot(const SilhouetteModel& m) {
  for (int i = 0; i < 5; ++i) {
    if (IsTurnOf(m.reference, m.options[i].shape)) return i;
  }
  return 0;
}

}  // namespace

void SiluetBerlekuk::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const SilhouetteModel m = SilhouetteModel::FromJson(model);
  const Rect box{520, 40, 400, 400};
  canvas.FillRect(box, palette::kPanel, 16);
  canvas.StrokeRect(box, palette::kRule, weight::kThin, 16);
  canvas.Text("Contoh", {box.Center().x, box.y + box.h + 52}, text_size::kBody, palette::kInk,
              Align::kCenter, true);
  canvas.Text("Diputar saja, tidak dibalik", {box.Center().x, box.y + box.h + 100},
              text_size::kSmall, palette::kMuted, Align::kCenter);
  DrawShape(canvas, m.reference, box.Center(), CellFor(m.reference, 340), 0, palette::kInk,
            palette::kInk);
  const auto panels = canvas.OptionPanels();
  for (int i = 0; i < 5; ++i) {
    const SilhouetteOption& o = m.options[i];
    DrawShape(canvas, o.shape, panels[i].Center(), CellFor(o.shape, 196, o.angle), o.angle,
              palette::kInk, palette::kInk);
  }
}

void SiluetBerlekuk::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const SilhouetteModel m = SilhouetteModel::FromJson(model);
  const int right = RightSlot(m);
  const SilhouetteOption& r = m.options[right];
  const int degrees = (r.turns * 90 + r.angle) % 360;

  // Top: the right option as given, turned back onto the example.
  const Rect given{120, 60, 340, 340};
  const Rect example{980, 60, 340, 340};
  for (const Rect& box : {given, example}) {
    canvas.FillRect(box, palette::kPanel, 16);
    canvas.StrokeRect(box, palette::kRule, weight::kThin, 16);
  }
  DrawShape(canvas, r.shape, given.Center(), CellFor(r.shape, 280, r.angle), r.angle,
            palette::kTintGreen, palette::kRight);
  DrawShape(canvas, m.reference, example.Center(), CellFor(m.reference, 280), 0,
            palette::kTintGreen, palette::kRight);
  canvas.Text("Pola " + OptionLabel(right), {given.Center().x, given.y + given.h + 50},
              text_size::kBody, palette::kInk, Align::kCenter, true);
  canvas.Text("Contoh", {example.Center().x, example.y + example.h + 50}, text_size::kBody,
              palette::kInk, Align::kCenter, true);
  canvas.Arrow({520, 230}, {920, 230}, palette::kAccent, weight::kNormal);
  canvas.Text("putar balik " + std::to_string(degrees) + "°", {720, 200}, text_size::kBody,
              palette::kAccent, Align::kCenter, true);
  canvas.Text("(berlawanan jarum jam)", {720, 290}, text_size::kSmall, palette::kAccent,
              Align::kCenter);
  canvas.Text("Semua pilihan diputar balik ke posisi contoh:", {40, 560}, text_size::kBody,
              palette::kInk, Align::kLeft, true);
  canvas.Text("hijau = sama dengan contoh, merah = cerminan atau lekuk berbeda", {40, 620},
              text_size::kSmall, palette::kMuted);

  // Bottom: every option turned back by its own turn, judged against the example.
  const auto panels = canvas.OptionPanels(right);
  for (int i = 0; i < 5; ++i) {
    const SilhouetteOption& o = m.options[i];
    const Silhouette back = Turn(o.shape, -o.turns);
    const Likeness likeness = Compare(m.reference, o);
    const bool same = likeness == Likeness::kSame;
    const Rect p = panels[i];
    DrawShape(canvas, back, {p.Center().x, p.y + 92}, CellFor(back, 160), 0,
              same ? palette::kTintGreen : palette::kTintRose,
              same ? palette::kRight : palette::kWrong);
    const char* word = same ? "sama" : likeness == Likeness::kMirror ? "cermin" : "lekuk beda";
    canvas.Text(word, {p.Center().x, p.y + p.h - 10}, text_size::kSmall,
                same ? palette::kRight : palette::kWrong, Align::kCenter, true);
  }
}

}  // namespace lumra::spatial
