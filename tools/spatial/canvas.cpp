/*
 * Implements the drawing surface the puzzles draw on: a fixed-size RGB image painted
 * paper-coloured at construction, with primitives for lines, polygons, circles, rounded
 * rectangles, arrows, ticks, crosses, text and wrapped paragraphs, plus a PNG writer. Each shape
 * primitive builds a cairo path and sets its own colour, width and dash before filling or
 * stroking. Text measuring and drawing set the font through UseFont. Two font faces are loaded
 * once per process and shared by every canvas. OptionPanels lays out the five answer panels at
 * fixed positions, and Grid::Fit with DrawGridLines gives square-celled grids centred in an area.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace lumra::spatial {
namespace {

// The font is read from its file, not looked up through fontconfig, so a machine with other
// fonts or another configuration still draws the same glyphs.
struct Fonts {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
};

// Opens face 0 of the file and wraps it for cairo with no extra load flags; a file FreeType cannot
// open throws.
cairo_font_face_t* LoadFace(FT_Library library, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot load font " + path);
  }
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

const Fonts& GetFonts() {
  static Fonts fonts;
  static std::once_flag once;
  // call_once loads the faces once even when several threads draw; if the lambda throws, the flag
  // stays unset and a later call tries again.
  std::call_once(once, [] {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
      throw std::runtime_error("cannot start FreeType");
    }
    // The directory is fixed when the program is built.
    const std::string dir = LUMRA_SPATIAL_FONT_DIR;
    fonts.regular = LoadFace(library, dir + "/DejaVuSans.ttf");
    fonts.bold = LoadFace(library, dir + "/DejaVuSans-Bold.ttf");
  });
  return fonts;
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Dashes scale with the stroke, 3 widths on and 2 off: a width-2 line gets 6-pixel dashes and
// 4-pixel gaps. Passing no pattern turns dashing off.
void Dash(cairo_t* cr, bool dashed, double width) {
  if (dashed) {
    const double pattern[] = {width * 3, width * 2};
    cairo_set_dash(cr, pattern, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
}

// Traces the four corner arcs clockwise from the top right; a corner of 0 or less gives a plain
// rectangle.
void RoundedRectPath(cairo_t* cr, Rect r, double corner) {
  if (corner <= 0) {
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    return;
  }
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.x + r.w - corner, r.y + corner, corner, -pi / 2, 0);
  cairo_arc(cr, r.x + r.w - corner, r.y + r.h - corner, corner, 0, pi / 2);
  cairo_arc(cr, r.x + corner, r.y + r.h - corner, corner, pi / 2, pi);
  cairo_arc(cr, r.x + corner, r.y + corner, corner, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// A filled triangle whose point is at tip, opening backwards along angle by 0.45 radians each
// side; its length grows with the stroke and is 20 for width 2.
void Head(cairo_t* cr, Point tip, double angle, double width, Color color) {
  const double len = 6 * width + 8;
  const double spread = 0.45;
  SetColor(cr, color);
  cairo_move_to(cr, tip.x, tip.y);
  cairo_line_to(cr, tip.x - len * std::cos(angle - spread), tip.y - len * std::sin(angle - spread));
  cairo_line_to(cr, tip.x - len * std::cos(angle + spread), tip.y - len * std::sin(angle + spread));
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

// RGB24 has no alpha, so the image is opaque, and the paint fills it with paper before anything is
// drawn.
Canvas::Canvas()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
      cr_(cairo_create(surface_)) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  // No hinting and no hinted metrics, so glyph advances do not snap to pixels and a string
  // measures the same wherever it is placed.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  // Round joins and caps apply to every stroke, so polylines such as Tick have no sharp corners.
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  SetColor(cr_, palette::kPaper);
  cairo_paint(cr_);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Written with libpng directly: cairo's writer lets libpng try every row filter, which made
// the PNG step most of the run time. One fixed filter (Up suits flat drawings) and a middling
// zlib level give files about as small in a fraction of the time, and the same bytes each run.
void Canvas::WritePng(const std::string& path) {
  // Flushing makes cairo finish pending drawing before its pixel memory is read directly below.
  cairo_surface_flush(surface_);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng jumps back here on any encoding error, and a failed struct creation takes the same
  // path; both structs and the file are released and an exception is thrown.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Up filter only: each row is stored as its difference from the row above.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<png_byte> row(kWidth * 3);
  for (int y = 0; y < kHeight; ++y) {
    // RGB24 pixels are native-endian 32-bit words 0x00RRGGBB.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < kWidth; ++x) {
      // The shifts pick out red, green and blue, and the casts drop the higher bits.
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // fclose can still fail while writing buffered data, leaving a truncated file, so its result is
  // checked.
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

void Canvas::Line(Point a, Point b, Color color, double width, bool dashed) {
  Polyline({a, b}, color, width, dashed);
}

void Canvas::Polyline(const std::vector<Point>& points, Color color, double width, bool dashed) {
  if (points.empty()) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  Dash(cr_, dashed, width);
  cairo_stroke(cr_);
  // Dashing is switched off again so later strokes that never set it, such as StrokePolygon's,
  // come out solid.
  Dash(cr_, false, width);
}

void Canvas::FillPolygon(const std::vector<Point>& points, Color fill) {
  if (points.empty()) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  SetColor(cr_, fill);
  cairo_fill(cr_);
}

void Canvas::StrokePolygon(const std::vector<Point>& points, Color color, double width) {
  if (points.empty()) return;
  cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
  cairo_close_path(cr_);
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Canvas::FillCircle(Point center, double radius, Color fill) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  SetColor(cr_, fill);
  cairo_fill(cr_);
}

void Canvas::StrokeCircle(Point center, double radius, Color color, double width, bool dashed) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, center.x, center.y, radius, 0, 2 * std::numbers::pi);
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  Dash(cr_, dashed, width);
  cairo_stroke(cr_);
  Dash(cr_, false, width);
}

void Canvas::FillRect(Rect r, Color fill, double corner) {
  RoundedRectPath(cr_, r, corner);
  SetColor(cr_, fill);
  cairo_fill(cr_);
}

void Canvas::StrokeRect(Rect r, Color color, double width, double corner, bool dashed) {
  RoundedRectPath(cr_, r, corner);
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  Dash(cr_, dashed, width);
  cairo_stroke(cr_);
  Dash(cr_, false, width);
}

void Canvas::Arrow(Point from, Point to, Color color, double width) {
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  // The shaft stops 4w+6 short of the tip, less than the head length 6w+8, so its rounded end
  // hides inside the head: for width 2, 14 against 20.
  const double back = 4 * width + 6;  // the shaft stops inside the head
  Line(from, {to.x - back * std::cos(angle), to.y - back * std::sin(angle)}, color, width);
  Head(cr_, to, angle, width, color);
}

void Canvas::DoubleArrow(Point a, Point b, Color color, double width) {
  const double angle = std::atan2(b.y - a.y, b.x - a.x);
  const double back = 4 * width + 6;
  const Point along{std::cos(angle), std::sin(angle)};
  Line(a + along * back, b - along * back, color, width);
  Head(cr_, b, angle, width, color);
  // The second head is turned by pi so it points back towards a.
  Head(cr_, a, angle + std::numbers::pi, width, color);
}

void Canvas::ArcArrow(Point center, double radius, double a0, double a1, Color color,
                      double width) {
  // In cairo's y-down space a growing angle turns clockwise on screen, so a1 > a0 draws clockwise
  // and anything else anticlockwise.
  const bool clockwise = a1 > a0;
  // The pixel pullback becomes an angle by dividing by the radius, so the arc stops short of the
  // tip by the same length as a straight arrow's shaft.
  const double back = (4 * width + 6) / radius;
  const double end = clockwise ? a1 - back : a1 + back;
  cairo_new_sub_path(cr_);
  if (clockwise) {
    cairo_arc(cr_, center.x, center.y, radius, a0, end);
  } else {
    cairo_arc_negative(cr_, center.x, center.y, radius, a0, end);
  }
  SetColor(cr_, color);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
  const Point tip{center.x + radius * std::cos(a1), center.y + radius * std::sin(a1)};
  // The head points along the tangent at a1, a quarter turn from the radius in the direction of
  // travel.
  const double tangent = a1 + (clockwise ? std::numbers::pi / 2 : -std::numbers::pi / 2);
  Head(cr_, tip, tangent, width, color);
}

void Canvas::Tick(Point c, double size, Color color) {
  // A check mark with the short arm on the left, stroked at 0.18 of its size.
  Polyline({{c.x - size * 0.5, c.y},
            {c.x - size * 0.12, c.y + size * 0.4},
            {c.x + size * 0.55, c.y - size * 0.45}},
           color, size * 0.18);
}

void Canvas::Cross(Point c, double size, Color color) {
  // Each arm ends 0.42 of the size from the centre both ways, so the cross spans 0.84 of the size.
  const double d = size * 0.42;
  Line({c.x - d, c.y - d}, {c.x + d, c.y + d}, color, size * 0.18);
  Line({c.x - d, c.y + d}, {c.x + d, c.y - d}, color, size * 0.18);
}

void Canvas::UseFont(double size, bool bold) {
  const Fonts& fonts = GetFonts();
  cairo_set_font_face(cr_, bold ? fonts.bold : fonts.regular);
  cairo_set_font_size(cr_, size);
}

double Canvas::TextWidth(const std::string& text, double size, bool bold) {
  UseFont(size, bold);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, text.c_str(), &ext);
  // The advance rather than the ink width, so trailing spaces count and alignment matches where
  // following text would start.
  return ext.x_advance;
}

void Canvas::Text(const std::string& text, Point at, double size, Color color, Align align,
                  bool bold) {
  const double width = TextWidth(text, size, bold);
  double x = at.x;
  // at.x is the left edge, centre or right edge according to align; at.y is always the baseline.
  if (align == Align::kCenter) x -= width / 2;
  if (align == Align::kRight) x -= width;
  SetColor(cr_, color);
  cairo_move_to(cr_, x, at.y);
  cairo_show_text(cr_, text.c_str());
  // Clears the current point the text leaves, so a later path that adds to it does not start from
  // the end of this text.
  cairo_new_path(cr_);
}

void Canvas::TextCentered(const std::string& text, Point center, double size, Color color,
                          bool bold) {
  UseFont(size, bold);
  // Centre on the cap height band rather than the full ascent, which looks low for labels.
  Text(text, {center.x, center.y + size * 0.36}, size, color, Align::kCenter, bold);
}

double Canvas::Paragraph(const std::string& text, Rect box, double size, Color color, bool bold) {
  std::istringstream words(text);
  std::string word, line;
  const double line_height = size * 1.3;
  // The first baseline is one size below the box top, and each following line is 1.3 sizes lower.
  double y = box.y + size;
  auto flush = [&] {
    if (line.empty()) return;
    Text(line, {box.x, y}, size, color, Align::kLeft, bold);
    y += line_height;
    line.clear();
  };
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // Greedy wrapping against box.w only: a word wider than the box alone still gets its own line,
    // and box.h is not consulted.
    if (!line.empty() && TextWidth(candidate, size, bold) > box.w) {
      flush();
      line = word;
    } else {
      line = candidate;
    }
  }
  flush();
  // Returns the y where the next line's text would begin, box.y plus lines drawn times the line
  // height, or box.y when the text has no words.
  return y - size;
}

std::array<Rect, 5> Canvas::OptionPanels(int highlight) {
  constexpr double kTop = 700;
  constexpr double kSide = 250;
  // Five 250-wide panels with a 40 margin on each side; the width left over is split into four
  // equal gaps.
  constexpr double kGap = (kWidth - 80 - 5 * kSide) / 4;
  static constexpr const char* kLabels[] = {"A", "B", "C", "D", "E"};
  std::array<Rect, 5> inner;
  for (int i = 0; i < 5; ++i) {
    const Rect panel{40 + i * (kSide + kGap), kTop, kSide, kSide};
    FillRect(panel, palette::kPanel, 16);
    // Only the panel whose index equals highlight gets the bold right-colour outline and label;
    // any value outside 0..4 marks none.
    const bool marked = i == highlight;
    StrokeRect(panel, marked ? palette::kRight : palette::kRule,
               marked ? weight::kBold : weight::kThin, 16);
    Text(kLabels[i], {panel.Center().x, kTop + kSide + 58}, text_size::kLabel,
         marked ? palette::kRight : palette::kInk, Align::kCenter, true);
    // The returned rects lie 14 inside the panel edges, keeping drawings clear of the rounded
    // border.
    inner[i] = panel.Inset(14);
  }
  return inner;
}

Grid Grid::Fit(Rect area, int cols, int rows, double max_cell) {
  // Cells stay square, taking the smallest of max_cell, width per column and height per row: a
  // 400×300 area with 4×2 cells and max 120 gives min(120, 100, 150) = 100.
  const double cell = std::min({max_cell, area.w / cols, area.h / rows});
  // Centres the grid on whichever axis has room left over.
  const Point origin{area.x + (area.w - cell * cols) / 2, area.y + (area.h - cell * rows) / 2};
  return Grid{origin, cell, cols, rows};
}

void DrawGridLines(Canvas& canvas, const Grid& grid, Color color, double width) {
  // cols+1 vertical and rows+1 horizontal lines, so the outer border is included.
  for (int c = 0; c <= grid.cols; ++c) {
    const double x = grid.origin.x + c * grid.cell;
    canvas.Line({x, grid.origin.y}, {x, grid.origin.y + grid.rows * grid.cell}, color, width);
  }
  for (int r = 0; r <= grid.rows; ++r) {
    const double y = grid.origin.y + r * grid.cell;
    canvas.Line({grid.origin.x, y}, {grid.origin.x + grid.cols * grid.cell, y}, color, width);
  }
}

}  // namespace lumra::spatial
