/*
 * Draws the fold-and-punch figures. DrawQuestion lays out one panel per fold plus a final punching
 * panel, each showing the paper region that Regions gives for that stage, and then the five option
 * sheets. DrawExplanation replays the unfolding panel by panel, mirroring holes across each fold
 * as Unfold does and highlighting the holes each opening adds. It then marks the option equal to
 * Unfold's result with a tick and the others with crosses. DrawPaper, DrawFold and StepAreas serve
 * both methods.
 */
#include "lipatan_potongan/lipatan_potongan.h"
#include "records.h"

namespace lumra::spatial {
namespace {

// The sheet drawn in `area`: a dashed ghost of the whole sheet, the paper still showing, its
// grid, and holes (`fresh` ones, just revealed, in the accent colour).
void DrawPaper(Canvas& canvas, int size, const Region& region, Rect area, const Holes& holes,
               const Holes& fresh = {}) {
  const Grid grid = Grid::Fit(area, size, size, 1000);
  // Strokes the whole-sheet outline with the final flag set to true, which gives the dashed ghost.
  const Rect sheet{grid.origin.x, grid.origin.y, grid.cell * size, grid.cell * size};
  canvas.StrokeRect(sheet, palette::kRule, weight::kThin, 0, true);
  // Region bounds are half-open cell indices, so the paper is (c1 - c0) cells wide. For region
  // {2,4,0,4} on a 4-cell sheet, the paper is the right half.
  const Rect paper{grid.origin.x + region.c0 * grid.cell, grid.origin.y + region.r0 * grid.cell,
                   (region.c1 - region.c0) * grid.cell, (region.r1 - region.r0) * grid.cell};
  canvas.FillRect(paper, palette::kTintBlue);
  // Only interior grid lines are drawn, from c0 + 1 to c1 - 1, because the paper's border is
  // stroked separately below.
  for (int c = region.c0 + 1; c < region.c1; ++c) {
    const double x = grid.origin.x + c * grid.cell;
    canvas.Line({x, paper.y}, {x, paper.y + paper.h}, palette::kRule, 2);
  }
  for (int r = region.r0 + 1; r < region.r1; ++r) {
    const double y = grid.origin.y + r * grid.cell;
    canvas.Line({paper.x, y}, {paper.x + paper.w, y}, palette::kRule, 2);
  }
  canvas.StrokeRect(paper, palette::kInk, weight::kNormal);
  // Each hole is drawn at its cell centre with a radius of 0.27 cell, whether or not it lies in
  // the region. Fresh holes take the accent colour.
  for (const Hole& h : holes) {
    const bool is_new = fresh.count(h) > 0;
    canvas.FillCircle(grid.Center(h.col, h.row), grid.cell * 0.27,
                      is_new ? palette::kAccent : palette::kInk);
  }
}

// The fold line across `region` and an arrow from the half that moves to the half it covers.
void DrawFold(Canvas& canvas, int size, const Region& region, FoldKind fold, Rect area) {
  const Grid grid = Grid::Fit(area, size, size, 1000);
  // Left and right folds turn about a vertical line through the region's middle, and top and
  // bottom folds about a horizontal one.
  const bool vertical = fold == FoldKind::kLeftOntoRight || fold == FoldKind::kRightOntoLeft;
  const double mx = grid.origin.x + (region.c0 + region.c1) / 2.0 * grid.cell;
  const double my = grid.origin.y + (region.r0 + region.r1) / 2.0 * grid.cell;
  const double x0 = grid.origin.x + region.c0 * grid.cell,
               x1 = grid.origin.x + region.c1 * grid.cell;
  const double y0 = grid.origin.y + region.r0 * grid.cell,
               y1 = grid.origin.y + region.r1 * grid.cell;
  if (vertical) {
    // The fold line extends 14 units past the region at each end.
    canvas.Line({mx, y0 - 14}, {mx, y1 + 14}, palette::kHighlight, weight::kNormal, true);
    // The arrow runs from the middle of the moving half to the middle of the covered half. For
    // left onto right, it goes from the midpoint of x0..mx to the midpoint of mx..x1.
    const double from = fold == FoldKind::kLeftOntoRight ? (x0 + mx) / 2 : (x1 + mx) / 2;
    const double to = fold == FoldKind::kLeftOntoRight ? (x1 + mx) / 2 : (x0 + mx) / 2;
    canvas.Arrow({from, my}, {to, my}, palette::kHighlight, weight::kBold);
  } else {
    canvas.Line({x0 - 14, my}, {x1 + 14, my}, palette::kHighlight, weight::kNormal, true);
    const double from = fold == FoldKind::kTopOntoBottom ? (y0 + my) / 2 : (y1 + my) / 2;
    const double to = fold == FoldKind::kTopOntoBottom ? (y1 + my) / 2 : (y0 + my) / 2;
    canvas.Arrow({mx, from}, {mx, to}, palette::kHighlight, weight::kBold);
  }
}

// Panels of equal width across the figure, with a caption under each.
std::vector<Rect> StepAreas(int count, double top, double height) {
  const double gap = 50;
  // With count 3 and the 50-unit gap, each panel is (figure width - 100) / 3 wide.
  const double width = (Canvas::kFigure.w - gap * (count - 1)) / count;
  std::vector<Rect> areas;
  for (int i = 0; i < count; ++i) {
    areas.push_back({Canvas::kFigure.x + i * (width + gap), top, width, height});
  }
  return areas;
}

void DrawStepArrows(Canvas& canvas, const std::vector<Rect>& areas, double y) {
  for (size_t i = 0; i + 1 < areas.size(); ++i) {
    const double x = areas[i].x + areas[i].w;
    // Each arrow sits inside the 50-unit gap, from 6 units past one panel's edge to 6 units short
    // of the next.
    canvas.Arrow({x + 6, y}, {x + 44, y}, palette::kMuted, weight::kThin);
  }
}

}  // namespace

void LipatanPotongan::DrawQuestion(Canvas& canvas, const boost::json::object& model) const {
  const PaperModel m = PaperModel::FromJson(model);
  // Regions returns one entry per stage: the whole sheet first, then the paper after each fold.
  const auto regions = Regions(m.size, m.folds);
  const int steps = static_cast<int>(m.folds.size()) + 1;
  const auto areas = StepAreas(steps, 60, 460);
  for (int i = 0; i < steps; ++i) {
    const Rect art = areas[i].Inset(24);
    const bool last = i + 1 == steps;
    // Only the last stage shows the punches; earlier stages show bare paper with the fold marked.
    DrawPaper(canvas, m.size, regions[i], art, last ? m.punches : Holes{});
    if (!last) DrawFold(canvas, m.size, regions[i], m.folds[i], art);
    const std::string caption =
        last ? std::to_string(i + 1) + ". lubangi" : std::to_string(i + 1) + ". lipat";
    canvas.Text(caption, {areas[i].Center().x, areas[i].y + areas[i].h + 40}, text_size::kBody,
                palette::kInk, Align::kCenter, true);
    if (!last) {
      canvas.Text(FoldName(m.folds[i]), {areas[i].Center().x, areas[i].y + areas[i].h + 84},
                  text_size::kSmall, palette::kMuted, Align::kCenter);
    }
  }
  // 230 is half the 460-unit panel height, so the arrows sit at the panels' vertical middle.
  DrawStepArrows(canvas, areas, 60 + 230);
  const auto panels = canvas.OptionPanels();
  for (int i = 0; i < 5; ++i) {
    // Options are drawn on the whole unfolded sheet.
    DrawPaper(canvas, m.size, {0, m.size, 0, m.size}, panels[i].Inset(8), m.options[i]);
  }
}

void LipatanPotongan::DrawExplanation(Canvas& canvas, const boost::json::object& model) const {
  const PaperModel m = PaperModel::FromJson(model);
  const auto regions = Regions(m.size, m.folds);
  const int folds = static_cast<int>(m.folds.size());
  const auto areas = StepAreas(folds + 1, 40, 420);
  // Panel k: k folds opened, last fold first; the holes just revealed in blue.
  Holes holes = m.punches;
  for (int k = 0; k <= folds; ++k) {
    const int open_to = folds - k;  // the paper now shows regions[open_to]
    Holes fresh;
    if (k > 0) {
      // Opening fold open_to undoes the step from regions[open_to] to regions[open_to + 1]. The
      // mirror therefore uses that fold's starting region, as Unfold does.
      const int fold = open_to;
      Holes opened = holes;
      for (const Hole& h : holes) {
        const Hole mirror = MirrorAcross(h, regions[fold], m.folds[fold]);
        // insert reports whether the mirror is new, so a mirror that lands on an existing hole is
        // not shown as fresh.
        if (opened.insert(mirror).second) fresh.insert(mirror);
      }
      holes = std::move(opened);
    }
    const Rect art = areas[k].Inset(24);
    DrawPaper(canvas, m.size, regions[open_to], art, holes, fresh);
    // The fold number in the caption is one-based.
    const std::string caption = k == 0 ? "lubang" : "buka lipatan " + std::to_string(open_to + 1);
    canvas.Text(caption, {areas[k].Center().x, areas[k].y + areas[k].h + 40}, text_size::kBody,
                palette::kInk, Align::kCenter, true);
    if (k > 0) {
      canvas.Text("lubang dicerminkan", {areas[k].Center().x, areas[k].y + areas[k].h + 84},
                  text_size::kSmall, palette::kAccent, Align::kCenter);
    }
  }
  DrawStepArrows(canvas, areas, 40 + 210);

  // Finds the right option by comparing each option with Unfold's result. If several match, the
  // last one wins; if none match, slot 0 is used.
  const auto right = Unfold(m.size, m.folds, m.punches);
  int right_slot = 0;
  for (int i = 0; i < 5; ++i) {
    if (m.options[i] == right) right_slot = i;
  }
  const auto panels = canvas.OptionPanels(right_slot);
  for (int i = 0; i < 5; ++i) {
    DrawPaper(canvas, m.size, {0, m.size, 0, m.size}, panels[i].Inset(8), m.options[i]);
    // Beside the letter, clear of the holes.
    const Point mark{panels[i].Center().x + 62, panels[i].y + panels[i].h + 58};
    if (i == right_slot) {
      canvas.Tick(mark, 36, palette::kRight);
    } else {
      canvas.Cross(mark, 30, palette::kWrong);
    }
  }
}

}  // namespace lumra::spatial
