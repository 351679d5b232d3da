/*
 * Draws disc-turning questions and their explanations with cairo through Canvas. DrawDisc is the
 * single disc painter: it fills each sector with a tint chosen by its symbol, then draws the
 * spokes, rim and glyphs, can outline one sector, and adds the fixed pointer above the rim.
 * DrawQuestion shows the starting disc, the list of turns and five option discs. DrawExplanation
 * shows the disc before and after the net turn, with one sector outlined on each, then the verdict
 * row over the same five options. Both read the model through DiscModel::FromJson.
 */
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "piringan_radial/piringan_radial.h"
#include "symbols.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

constexpr double kPi = std::numbers::pi;

// The tint travels with the symbol, so a turned disc keeps its look and only its position
// changes.
Color TintFor(int symbol) {
  // Four tints, picked by symbol modulo 4; symbol 5, for example, takes the second tint, so
  // symbols four apart share a colour.
  static constexpr Color kTints[] = {palette::kTintBlue, palette::kTintAmber, palette::kTintGreen,
                                     palette::kTintRose};
  return kTints[symbol % 4];
}

// Sector i starts at -π/2 plus i/n of a full turn; in cairo's y-down space -π/2 points straight up
// and growing angles run clockwise, matching the model's sector 0 and its clockwise count. With n
// = 6, sector 1 starts 60° clockwise from up.
double SectorStart(int i, int n) { return -kPi / 2 + 2 * kPi * i / n; }

void DrawDisc(Canvas& canvas, Point c, double r, const std::vector<int>& symbols, int marked = -1) {
  const int n = static_cast<int>(symbols.size());
  cairo_t* cr = canvas.cr();
  for (int i = 0; i < n; ++i) {
    const Color tint = TintFor(symbols[i]);
    cairo_move_to(cr, c.x, c.y);
    // A pie slice from the centre along the arc and back; the fills come first so the spokes and
    // rim are drawn over them.
    cairo_arc(cr, c.x, c.y, r, SectorStart(i, n), SectorStart(i + 1, n));
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
    cairo_fill(cr);
  }
  for (int i = 0; i < n; ++i) {
    const double a = SectorStart(i, n);
    canvas.Line(c, {c.x + r * std::cos(a), c.y + r * std::sin(a)}, palette::kInk, weight::kThin);
  }
  canvas.StrokeCircle(c, r, palette::kInk, weight::kNormal);
  // Glyph size is the smaller of 0.36 r and a share of one sector's arc length: for r = 270 and n
  // = 6 that is min(97.2, about 108.7) = 97.2, so few wide sectors are capped by the radius and
  // many narrow ones by the arc.
  const double symbol_size = std::min(r * 0.36, 2 * kPi * r * 0.62 / n * 0.62);
  for (int i = 0; i < n; ++i) {
    const double mid = SectorStart(i, n) + kPi / n;
    // Each glyph sits at 64% of the radius on the bisector of its sector.
    const Point at{c.x + 0.64 * r * std::cos(mid), c.y + 0.64 * r * std::sin(mid)};
    DrawSymbol(canvas, static_cast<Symbol>(symbols[i]), at, symbol_size, palette::kInk);
  }
  // The outline is stroked after the glyphs so it stays on top; the default of -1 draws none.
  if (marked >= 0) {
    cairo_move_to(cr, c.x, c.y);
    cairo_arc(cr, c.x, c.y, r, SectorStart(marked, n), SectorStart(marked + 1, n));
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, palette::kHighlight.r, palette::kHighlight.g, palette::kHighlight.b);
    cairo_set_line_width(cr, weight::kBold);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  // The fixed mark above the disc: every picture is read against it.
  canvas.FillPolygon({{c.x - 12, c.y - r - 22}, {c.x + 12, c.y - r - 22}, {c.x, c.y - r - 4}},
                     palette::kMuted);
}

// A short curved arrow showing one direction of turning, beside a line of text.
void DirectionIcon(Canvas& canvas, Point c, bool clockwise) {
  // Clockwise draws the arc arrow from -0.9π to 0.4π and the other way from -0.1π to -1.4π, both
  // at radius 26 around `c`.
  if (clockwise) {
    canvas.ArcArrow(c, 26, -kPi * 0.9, kPi * 0.4, palette::kAccent, weight::kNormal);
  } else {
    canvas.ArcArrow(c, 26, -kPi * 0.1, -kPi * 1.4, palette::kAccent, weight::kNormal);
  }
}

// Degrees for `steps` sectors by integer division: 3 steps on 8 sectors give 135°.
std::string Degrees(const DiscModel& m, int steps) {
  return std::to_string(steps * 360 / m.sectors()) + "°";
}

}  // namespace

void PiringanRadial::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const DiscModel m = DiscModel::FromJson(model);
  DrawDisc(canvas, {400, 360}, 270, m.symbols);
  const double x = 780;
  canvas.Text("Piringan diputar:", {x, 200}, text_size::kTitle, palette::kInk, Align::kLeft, true);
  double y = 290;
  // Turns are listed down the right side, 130 px apart, and are numbered "1) ", "2) " only when
  // there is more than one.
  for (size_t i = 0; i < m.turns.size(); ++i) {
    const DiscTurn& t = m.turns[i];
    DirectionIcon(canvas, {x + 30, y - 14}, t.clockwise);
    const std::string prefix = m.turns.size() > 1 ? std::to_string(i + 1) + ") " : "";
    canvas.Text(prefix + Degrees(m, t.steps), {x + 80, y}, text_size::kLabel, palette::kInk,
                Align::kLeft, true);
    canvas.Text(t.clockwise ? "searah jarum jam" : "berlawanan arah jarum jam", {x + 80, y + 46},
                text_size::kBody, palette::kMuted);
    y += 130;
  }
  // Below the list goes the sector count and the size of one sector, e.g. "6 sektor, 1 sektor =
  // 60°".
  canvas.Text(std::to_string(m.sectors()) +
                  " sektor, 1 sektor = " + std::to_string(360 / m.sectors()) + "°",
              {x, y + 10}, text_size::kBody, palette::kMuted);
  const std::array<Rect, 5> panels = canvas.OptionPanels();
  // Option discs use the same painter at radius 92, centred 8 px below each panel centre, with no
  // sector outlined.
  for (int i = 0; i < 5; ++i) DrawDisc(canvas, panels[i].Center() + Point{0, 8}, 92, m.options[i]);
}

void PiringanRadial::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const DiscModel m = DiscModel::FromJson(model);
  const int n = m.sectors();
  const int net = NetSteps(m);
  DrawStepTitle(canvas, {40, 60}, "Sebelum diputar");
  // Sector 0 is outlined before the turn and sector `net` after it; TurnDisc moves the symbol at i
  // to i + net, so both outlines sit on the same symbol.
  DrawDisc(canvas, {290, 330}, 210, m.symbols, 0);
  DrawStepTitle(canvas, {930, 60}, "Sesudah diputar");
  DrawDisc(canvas, {1150, 330}, 210, TurnDisc(m.symbols, net), net);
  // Direction and size come from the signed sum of the turns, not the normalised net, so the label
  // names the way the disc really went.
  const bool clockwise = SignedSteps(m) > 0;
  const int moved = std::abs(SignedSteps(m));
  canvas.Arrow({560, 330}, {880, 330}, palette::kAccent, weight::kBold);
  canvas.TextCentered(std::to_string(moved) + " sektor", {720, 270}, text_size::kLabel,
                      palette::kAccent, true);
  canvas.TextCentered(clockwise ? "searah jarum jam" : "berlawanan arah", {720, 400},
                      text_size::kSmall, palette::kInk);
  canvas.TextCentered("(" + std::to_string(moved * 360 / n) + "° bersih)", {720, 445},
                      text_size::kSmall, palette::kMuted);
  std::vector<std::string> notes;
  // The right option gets an empty note, and each other option gets the short slip text for its
  // code.
  for (const std::string& mistake : m.mistakes)
    notes.push_back(mistake == "benar" ? "" : DiscSlipShort(mistake));
  int right = 0;
  while (m.mistakes[right] != "benar") ++right;
  const std::array<Rect, 5> panels = DrawVerdictRow(canvas, right, notes);
  for (int i = 0; i < 5; ++i) DrawDisc(canvas, panels[i].Center() + Point{0, 8}, 92, m.options[i]);
}

}  // namespace lumra::spatial
