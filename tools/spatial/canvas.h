#pragma once
// The drawing layer every family uses: one canvas size, one palette, one set of line weights
// and one font, so the ten sets look like one product. Wraps cairo; families that need more
// can reach the cairo context directly.
#include <cairo.h>

#include <array>
#include <string>
#include <vector>

namespace lumra::spatial {

struct Point {
  double x = 0;
  double y = 0;
};
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }

struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  Point Center() const { return {x + w / 2, y + h / 2}; }
  Rect Inset(double d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

struct Color {
  double r = 0;
  double g = 0;
  double b = 0;
};

// One palette across all sets. Tints are for filled areas, the rest for lines and text.
namespace palette {
inline constexpr Color kPaper{1.0, 1.0, 1.0};
inline constexpr Color kInk{0.122, 0.161, 0.216};        // #1F2937
inline constexpr Color kMuted{0.420, 0.447, 0.502};      // #6B7280
inline constexpr Color kRule{0.820, 0.835, 0.859};       // #D1D5DB
inline constexpr Color kPanel{0.976, 0.980, 0.984};      // #F9FAFB
inline constexpr Color kAccent{0.145, 0.388, 0.922};     // #2563EB
inline constexpr Color kRight{0.086, 0.639, 0.290};      // #16A34A
inline constexpr Color kWrong{0.863, 0.149, 0.149};      // #DC2626
inline constexpr Color kHighlight{0.961, 0.620, 0.043};  // #F59E0B
inline constexpr Color kTintBlue{0.859, 0.918, 0.996};   // #DBEAFE
inline constexpr Color kTintGreen{0.863, 0.988, 0.906};  // #DCFCE7
inline constexpr Color kTintAmber{0.996, 0.953, 0.780};  // #FEF3C7
inline constexpr Color kTintRose{0.988, 0.906, 0.953};   // #FCE7F3
inline constexpr Color kTintGray{0.898, 0.906, 0.922};   // #E5E7EB
}  // namespace palette

// Line weights at full size; at 560 px wide the image is shown at 39 %, so 3 px is the
// thinnest line that stays visible.
namespace weight {
inline constexpr double kThin = 3;
inline constexpr double kNormal = 5;
inline constexpr double kBold = 8;
}  // namespace weight

// Text sizes, chosen so the smallest is still about 12 px at 560 px wide.
namespace text_size {
inline constexpr double kSmall = 32;
inline constexpr double kBody = 36;
inline constexpr double kLabel = 44;
inline constexpr double kTitle = 48;
}  // namespace text_size

enum class Align { kLeft, kCenter, kRight };

class Canvas {
 public:
  static constexpr int kWidth = 1440;
  static constexpr int kHeight = 1050;
  // Where a question image puts its figure, above the row of options.
  static constexpr Rect kFigure{40, 30, 1360, 640};

  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() { return cr_; }
  cairo_surface_t* surface() { return surface_; }
  void WritePng(const std::string& path);

  void Line(Point a, Point b, Color color, double width, bool dashed = false);
  void Polyline(const std::vector<Point>& points, Color color, double width, bool dashed = false);
  void FillPolygon(const std::vector<Point>& points, Color fill);
  void StrokePolygon(const std::vector<Point>& points, Color color, double width);
  void FillCircle(Point center, double radius, Color fill);
  void StrokeCircle(Point center, double radius, Color color, double width, bool dashed = false);
  void FillRect(Rect r, Color fill, double corner = 0);
  void StrokeRect(Rect r, Color color, double width, double corner = 0, bool dashed = false);
  // A straight arrow whose head ends exactly at `to`.
  void Arrow(Point from, Point to, Color color, double width);
  // A shaft with a head at both ends.
  void DoubleArrow(Point a, Point b, Color color, double width);
  // An arc arrow around `center` from angle a0 to a1 (radians, cairo's: 0 is east, positive
  // turns clockwise on screen), head at a1.
  void ArcArrow(Point center, double radius, double a0, double a1, Color color, double width);
  // A check mark or a cross, the marks of right and wrong in explanations.
  void Tick(Point center, double size, Color color);
  void Cross(Point center, double size, Color color);

  // One line of text; `at` is the baseline point for the alignment given.
  void Text(const std::string& text, Point at, double size, Color color, Align align = Align::kLeft,
            bool bold = false);
  // Text centred on `center` both ways.
  void TextCentered(const std::string& text, Point center, double size, Color color,
                    bool bold = false);
  // Wrapped paragraph inside `box`, top aligned; returns the y below the last line.
  double Paragraph(const std::string& text, Rect box, double size, Color color, bool bold = false);
  double TextWidth(const std::string& text, double size, bool bold = false);

  // The row of five option panels with the labels A–E under them; returns the panels' inner
  // areas for the family to draw into. `marks` (explanations only) rings the right one.
  std::array<Rect, 5> OptionPanels(int highlight = -1);

 private:
  void UseFont(double size, bool bold);
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A grid of `cols` × `rows` square cells of side `cell` with its top-left at `origin`.
struct Grid {
  Point origin;
  double cell = 0;
  int cols = 0;
  int rows = 0;
  Rect Cell(int col, int row) const {
    return {origin.x + col * cell, origin.y + row * cell, cell, cell};
  }
  Point Center(int col, int row) const { return Cell(col, row).Center(); }
  // The grid of that shape centred in `area`, cells as large as fit (at most `max_cell`).
  static Grid Fit(Rect area, int cols, int rows, double max_cell);
};

void DrawGridLines(Canvas& canvas, const Grid& grid, Color color, double width);

}  // namespace lumra::spatial
