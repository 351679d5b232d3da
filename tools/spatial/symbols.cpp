/*
 * Draws each Symbol as a filled shape with cairo, sized in fractions of s so it fits its square,
 * and gives its Indonesian name. Most shapes go through Canvas::FillPolygon or FillCircle. The key
 * and crescent set a fill rule or operator on the cairo context directly and put it back before
 * returning.
 */
#include "symbols.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace lumra::spatial {
namespace {

// Corners are 2π/corners apart from angle start. With y growing downwards, start −π/2 puts the
// first corner straight above c, and the order runs clockwise on screen.
std::vector<Point> Regular(Point c, double radius, int corners, double start) {
  std::vector<Point> points;
  for (int i = 0; i < corners; ++i) {
    const double a = start + 2 * std::numbers::pi * i / corners;
    points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  return points;
}

// The bow sits 0.24 s left of c; the shaft and teeth extend to the right.
void Key(Canvas& canvas, Point c, double s, Color color) {
  cairo_t* cr = canvas.cr();
  const double bow = s * 0.2;
  const Point bow_center{c.x - s * 0.24, c.y};
  cairo_set_source_rgb(cr, color.r, color.g, color.b);
  // The bow as a ring (even-odd), the shaft and two teeth.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Both circles share one path, so even-odd filling leaves only the ring between radius bow and
  // 0.45 bow.
  cairo_new_sub_path(cr);
  cairo_arc(cr, bow_center.x, bow_center.y, bow, 0, 2 * std::numbers::pi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, bow_center.x, bow_center.y, bow * 0.45, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  // Back to cairo's default rule, so later fills on the same context are unaffected.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  const double shaft = s * 0.07;
  // The shaft starts at 0.9 of the bow radius, inside the ring, so the two join without a gap.
  cairo_rectangle(cr, bow_center.x + bow * 0.9, c.y - shaft, s * 0.5, 2 * shaft);
  // Both teeth hang from the centre line, down 0.18 s and 0.13 s.
  cairo_rectangle(cr, c.x + s * 0.3, c.y, s * 0.08, s * 0.18);
  cairo_rectangle(cr, c.x + s * 0.14, c.y, s * 0.08, s * 0.13);
  cairo_fill(cr);
}

}  // namespace

void DrawSymbol(Canvas& canvas, Symbol symbol, Point c, double s, Color color) {
  const double pi = std::numbers::pi;
  switch (symbol) {
    case Symbol::kKey:
      Key(canvas, c, s, color);
      return;
    case Symbol::kCircle:
      canvas.FillCircle(c, s * 0.36, color);
      return;
    case Symbol::kTriangle:
      canvas.FillPolygon(Regular({c.x, c.y + s * 0.08}, s * 0.44, 3, -pi / 2), color);
      return;
    case Symbol::kStar: {
      std::vector<Point> points;
      // Ten corners alternate radius 0.44 s and 0.19 s, π/5 apart from straight up, giving five
      // points.
      for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? s * 0.44 : s * 0.19;
        const double a = -pi / 2 + pi * i / 5;
        points.push_back({c.x + r * std::cos(a), c.y + s * 0.03 + r * std::sin(a)});
      }
      canvas.FillPolygon(points, color);
      return;
    }
    case Symbol::kDiamond:
      canvas.FillPolygon({{c.x, c.y - s * 0.42},
                          {c.x + s * 0.3, c.y},
                          {c.x, c.y + s * 0.42},
                          {c.x - s * 0.3, c.y}},
                         color);
      return;
    case Symbol::kPlus: {
      const double a = s * 0.4;
      const double b = s * 0.13;
      // Twelve corners trace the cross: arms reach 0.4 s from c and are 0.26 s wide.
      canvas.FillPolygon({{c.x - b, c.y - a},
                          {c.x + b, c.y - a},
                          {c.x + b, c.y - b},
                          {c.x + a, c.y - b},
                          {c.x + a, c.y + b},
                          {c.x + b, c.y + b},
                          {c.x + b, c.y + a},
                          {c.x - b, c.y + a},
                          {c.x - b, c.y + b},
                          {c.x - a, c.y + b},
                          {c.x - a, c.y - b},
                          {c.x - b, c.y - b}},
                         color);
      return;
    }
    case Symbol::kHexagon:
      // Start 0 puts a corner right of c, so the top and bottom edges are flat.
      canvas.FillPolygon(Regular(c, s * 0.4, 6, 0), color);
      return;
    case Symbol::kCrescent: {
      // A disc with a smaller disc cut away, drawn in a group so the cut is clean under any
      // transform the caller has set.
      cairo_t* cr = canvas.cr();
      cairo_push_group(cr);
      cairo_set_source_rgb(cr, color.r, color.g, color.b);
      cairo_arc(cr, c.x, c.y, s * 0.38, 0, 2 * pi);
      cairo_fill(cr);
      // CLEAR erases only inside the pushed group. On the canvas itself it would also cut through
      // whatever lies under the crescent.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_arc(cr, c.x + s * 0.17, c.y - s * 0.1, s * 0.3, 0, 2 * pi);
      cairo_fill(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      return;
    }
    case Symbol::kHeart: {
      // Two lobes and a point: circles tangent to the two straight sides.
      cairo_t* cr = canvas.cr();
      const double r = s * 0.2;
      cairo_set_source_rgb(cr, color.r, color.g, color.b);
      cairo_arc(cr, c.x - r * 0.95, c.y - r * 0.55, r, 0, 2 * pi);
      cairo_fill(cr);
      cairo_arc(cr, c.x + r * 0.95, c.y - r * 0.55, r, 0, 2 * pi);
      cairo_fill(cr);
      // A quadrilateral runs from the outer sides of the lobes down to the point 0.42 s below c,
      // with a vertex between the lobes.
      cairo_move_to(cr, c.x - r * 1.86, c.y - r * 0.15);
      cairo_line_to(cr, c.x, c.y + s * 0.42);
      cairo_line_to(cr, c.x + r * 1.86, c.y - r * 0.15);
      cairo_line_to(cr, c.x, c.y - r * 0.6);
      cairo_close_path(cr);
      cairo_fill(cr);
      return;
    }
  }
}

std::string SymbolName(Symbol symbol) {
  switch (symbol) {
    case Symbol::kKey:
      return "kunci";
    case Symbol::kCircle:
      return "lingkaran";
    case Symbol::kTriangle:
      return "segitiga";
    case Symbol::kStar:
      return "bintang";
    case Symbol::kDiamond:
      return "belah ketupat";
    case Symbol::kPlus:
      return "tanda tambah";
    case Symbol::kHexagon:
      return "segi enam";
    case Symbol::kCrescent:
      return "bulan sabit";
    case Symbol::kHeart:
      return "hati";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

}  // namespace lumra::spatial
