/*
 * Draws the ribbon puzzle. The question image shows the laying order as a row of swatches, a plain
 * layout of where each ribbon runs, and the five candidate weaves in the shared option panels. The
 * explanation image shows the right weave with the top ribbon's number at every crossing, beside
 * the order and a verdict row. Every weave is drawn from a row-by-row tops vector, index a*down+d,
 * where 1 puts the ribbon running down on top. Ribbon k always takes dye k, so a ribbon keeps one
 * colour in the swatch row, the layout and every option.
 */
#include <algorithm>

#include "anyaman_pita/anyaman_pita.h"
#include "records.h"
#include "verdict_row.h"

namespace lumra::spatial {
namespace {

// Ribbon dyes: mid tones of the shared palette's hues, light enough for a dark outline and
// number to stand out, distinct enough to tell six ribbons apart.
constexpr Color kDyes[] = {
    {0.576, 0.773, 0.992},  // blue   #93C5FD
    {0.988, 0.827, 0.302},  // amber  #FCD34D
    {0.525, 0.937, 0.675},  // green  #86EFAC
    {0.976, 0.659, 0.831},  // rose   #F9A8D4
    {0.769, 0.710, 0.992},  // violet #C4B5FD
    {0.992, 0.729, 0.455},  // orange #FDBA74
};

// Ribbons spread evenly over a square, each way on its own spacing.
struct Layout {
  // left/top is the square's corner and size its side; the two spacings are the distance between
  // neighbouring ribbons each way, and width is the band width shared by both directions.
  double left, top, size, across_spacing, down_spacing, width;
  // Each ribbon sits in the middle of an equal slot: with spacing 250, ribbon 0 is 125 below top
  // and ribbon 1 is 375 below.
  double Across(int a) const { return top + (a + 0.5) * across_spacing; }
  double Down(int d) const { return left + (d + 0.5) * down_spacing; }
};

// The square is the largest that fits and is centred in the area, and the band width is half the
// tighter spacing. For a 500×500 area with two across and three down, the spacings are 250 and
// about 166.7 and the width is 500/3×0.5 ≈ 83.3.
Layout Fit(Rect area, int across, int down) {
  const double size = std::min(area.w, area.h);
  const double width = size / std::max(across, down) * 0.5;
  return {area.x + (area.w - size) / 2,
          area.y + (area.h - size) / 2,
          size,
          size / across,
          size / down,
          width};
}

// Fills one across band from x0 to x1 and outlines only its two long edges, so a shorter piece
// drawn later over the same band joins it with no seam across.
void AcrossBand(Canvas& canvas, const Layout& l, int a, double x0, double x1, Color dye,
                double line) {
  const double y = l.Across(a);
  canvas.FillRect({x0, y - l.width / 2, x1 - x0, l.width}, dye);
  canvas.Line({x0, y - l.width / 2}, {x1, y - l.width / 2}, palette::kInk, line);
  canvas.Line({x0, y + l.width / 2}, {x1, y + l.width / 2}, palette::kInk, line);
}

// The down counterpart of AcrossBand, spanning y0..y1 and outlined on its two long edges only.
void DownBand(Canvas& canvas, const Layout& l, int d, double y0, double y1, Color dye,
              double line) {
  const double x = l.Down(d);
  canvas.FillRect({x - l.width / 2, y0, l.width, y1 - y0}, dye);
  canvas.Line({x - l.width / 2, y0}, {x - l.width / 2, y1}, palette::kInk, line);
  canvas.Line({x + l.width / 2, y0}, {x + l.width / 2, y1}, palette::kInk, line);
}

// A paper disc with an ink ring holding the 1-based ribbon number, so ribbon 0 shows 1.
void Badge(Canvas& canvas, Point at, int ribbon, double radius) {
  canvas.FillCircle(at, radius, palette::kPaper);
  canvas.StrokeCircle(at, radius, palette::kInk, weight::kThin);
  canvas.TextCentered(std::to_string(ribbon + 1), at, radius * 1.2, palette::kInk, true);
}

// The ribbons with the tops given; with `numbered` each ribbon carries its number at its
// start and, when `mark_tops`, each crossing the number of the ribbon on top.
void DrawWeave(Canvas& canvas, Rect area, int across, int down, const std::vector<int>& tops,
               bool numbered, bool mark_tops = false) {
  // room is a margin kept clear at the left and top for the badges; the area is shifted by it and
  // shrunk by the same amount, so its right and bottom edges stay put.
  const double room = numbered ? std::min(area.w, area.h) * 0.2 : 0;
  const Layout l = Fit({area.x + room, area.y + room, area.w - room, area.h - room}, across, down);
  const double line = l.width > 50 ? weight::kNormal : weight::kThin;
  const double x0 = l.left;
  const double x1 = l.left + l.size;
  const double y0 = l.top;
  const double y1 = l.top + l.size;
  // All across bands are drawn first and all down bands over them, so at this point every crossing
  // shows the down ribbon on top; the loop below corrects the others.
  for (int a = 0; a < across; ++a) AcrossBand(canvas, l, a, x0, x1, kDyes[a], line);
  for (int d = 0; d < down; ++d) DownBand(canvas, l, d, y0, y1, kDyes[across + d], line);
  // Where the ribbon across lies on top, its piece over the crossing is drawn again.
  for (int a = 0; a < across; ++a) {
    for (int d = 0; d < down; ++d) {
      if (tops[a * down + d] == 1) continue;
      // The redrawn piece reaches one stroke width past the down band on each side, so its fill
      // covers that band's side outlines at the crossing.
      const double pad = line;
      AcrossBand(canvas, l, a, l.Down(d) - l.width / 2 - pad, l.Down(d) + l.width / 2 + pad,
                 kDyes[a], line);
    }
  }
  if (numbered) {
    // Capped at 26 for large areas; in a 222-wide option panel room is 44.4 and the radius about
    // 17.8.
    const double radius = std::min(room * 0.4, 26.0);
    for (int a = 0; a < across; ++a) Badge(canvas, {x0 - room / 2, l.Across(a)}, a, radius);
    for (int d = 0; d < down; ++d) Badge(canvas, {l.Down(d), y0 - room / 2}, across + d, radius);
  }
  if (mark_tops) {
    for (int a = 0; a < across; ++a) {
      for (int d = 0; d < down; ++d) {
        // Down ribbon d is numbered after all across ribbons, so its index is across+d.
        const int top = tops[a * down + d] == 1 ? across + d : a;
        const Point at{l.Down(d), l.Across(a)};
        canvas.FillCircle(at, l.width * 0.3, palette::kInk);
        canvas.TextCentered(std::to_string(top + 1), at, l.width * 0.36, palette::kPaper, true);
      }
    }
  }
}

// Where each ribbon lies, without giving away any crossing: its centre line in its dye and its
// number at its start.
void DrawLayout(Canvas& canvas, Rect area, int across, int down) {
  // A smaller margin than DrawWeave, enough for the fixed radius-24 badges in the small question
  // box.
  const double room = std::min(area.w, area.h) * 0.16;
  const Layout l = Fit({area.x + room, area.y + room, area.w - room, area.h - room}, across, down);
  for (int a = 0; a < across; ++a) {
    // Only a dashed centre line, so no crossing is drawn and nothing shows which ribbon is on top.
    canvas.Line({l.left, l.Across(a)}, {l.left + l.size, l.Across(a)}, kDyes[a], weight::kBold,
                true);
    Badge(canvas, {l.left - room / 2, l.Across(a)}, a, 24);
  }
  for (int d = 0; d < down; ++d) {
    canvas.Line({l.Down(d), l.top}, {l.Down(d), l.top + l.size}, kDyes[across + d], weight::kBold,
                true);
    Badge(canvas, {l.Down(d), l.top - room / 2}, across + d, 24);
  }
}

// The order of laying as a row of ribbon swatches, first on the left.
void DrawOrder(Canvas& canvas, Rect area, const RibbonModel& m) {
  const int count = static_cast<int>(m.order.size());
  // Gap and swatch width shrink with the area: at width 1360 with five ribbons the gap is 60 and
  // the width is capped at 170; at 780 the gap is 39 and the width (780−156)/5 = 124.8.
  const double gap = std::min(60.0, area.w * 0.05);
  const double w = std::min(170.0, (area.w - gap * (count - 1)) / count);
  // Narrow swatches carry the number alone.
  const bool narrow = w < 140;
  const double total = w * count + gap * (count - 1);
  double x = area.x + (area.w - total) / 2;
  for (int k = 0; k < count; ++k) {
    const int ribbon = m.order[k];
    const Rect swatch{x, area.y, w, 64};
    canvas.FillRect(swatch, kDyes[ribbon], 8);
    canvas.StrokeRect(swatch, palette::kInk, weight::kThin, 8);
    canvas.TextCentered((narrow ? "" : "pita ") + std::to_string(ribbon + 1), swatch.Center(),
                        text_size::kBody, palette::kInk, true);
    // No arrow after the last swatch, and each arrow stops 8 short of both neighbours.
    if (k + 1 < count)
      canvas.Arrow({x + w + 8, swatch.Center().y}, {x + w + gap - 8, swatch.Center().y},
                   palette::kMuted, weight::kThin);
    x += w + gap;
  }
  canvas.Text("pertama (paling bawah)", {area.x + (area.w - total) / 2, area.y + 110},
              text_size::kSmall, palette::kMuted);
  // Right-aligned so this caption ends under the right end of the last swatch, while the first
  // caption starts under the first swatch.
  canvas.Text("terakhir (paling atas)", {area.x + (area.w + total) / 2, area.y + 110},
              text_size::kSmall, palette::kMuted, Align::kRight);
}

}  // namespace

void AnyamanPita::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const RibbonModel m = RibbonModel::FromJson(model);
  canvas.Text("Urutan meletakkan pita:", {40, 70}, text_size::kTitle, palette::kInk, Align::kLeft,
              true);
  DrawOrder(canvas, {40, 110, 1360, 140}, m);
  canvas.Text("Letak pita:", {40, 300}, text_size::kBody, palette::kInk, Align::kLeft, true);
  DrawLayout(canvas, {40, 320, 340, 340}, m.across, m.down);
  canvas.Paragraph(
      "Pita yang diletakkan belakangan menutupi pita yang sudah ada di bawahnya. Letak setiap pita "
      "sama pada semua pilihan; nomornya tertulis di ujung pita.",
      {480, 380, 900, 200}, text_size::kBody, palette::kMuted);
  const std::array<Rect, 5> panels = canvas.OptionPanels();
  // Options are drawn exactly as stored, so panel i shows m.options[i].
  for (int i = 0; i < 5; ++i) DrawWeave(canvas, panels[i], m.across, m.down, m.options[i], true);
}

void AnyamanPita::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const RibbonModel m = RibbonModel::FromJson(model);
  DrawStepTitle(canvas, {40, 60}, "Angka di tiap persilangan = pita yang di atas");
  // The tops are derived again from the order instead of read from the stored right option, so the
  // marked picture always follows the order.
  DrawWeave(canvas, {40, 90, 500, 500}, m.across, m.down, TopsFromOrder(m.across, m.down, m.order),
            true, true);
  DrawStepTitle(canvas, {620, 170}, "Urutan (kiri = paling bawah):");
  DrawOrder(canvas, {620, 210, 780, 140}, m);
  canvas.Paragraph("Di setiap persilangan, pita yang diletakkan lebih akhir berada di atas.",
                   {620, 400, 780, 160}, text_size::kBody, palette::kInk);
  int right = 0;
  std::vector<std::string> notes;
  for (int i = 0; i < 5; ++i) {
    // The right slot gets an empty note; any other mistake name must be one RibbonSlipShort lists,
    // since it looks the name up with at.
    notes.push_back(m.mistakes[i] == "benar" ? "" : RibbonSlipShort(m.mistakes[i]));
    // If more than one slot carried "benar", the last one would win.
    if (m.mistakes[i] == "benar") right = i;
  }
  // The weaves are drawn into the panels that DrawVerdictRow returns.
  const std::array<Rect, 5> panels = DrawVerdictRow(canvas, right, notes);
  for (int i = 0; i < 5; ++i) DrawWeave(canvas, panels[i], m.across, m.down, m.options[i], true);
}

}  // namespace lumra::spatial
