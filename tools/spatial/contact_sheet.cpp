/*
 * Renders a sample question and its explanation for every entry and tiles them, scaled down, into
 * one PNG with a caption above each row. Each entry pairs a set's info with its family and its
 * stored record; the record's "soal" array supplies the question whose "model" both drawing calls
 * receive. Each image is drawn onto a fresh full-size Canvas, then painted onto the sheet through
 * a translate and scale, so families draw at their usual size.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <stdexcept>

namespace lumra::spatial {
namespace {

// 1440 × 0.36 gives cells 518 px wide and 1050 × 0.36 gives 378 px high after truncation.
constexpr double kScale = 0.36;
// Height of the caption band above each row of images.
constexpr int kCaption = 44;
// A question from the middle of the set, where the difficulty is typical.
constexpr int kSampleNomor = 21;

}  // namespace

// Width is 10 + 518 + 10 + 518 + 10 = 1066; std::max keeps the surface at least one row tall when
// there are no entries.
void WriteContactSheet(const std::vector<SheetEntry>& entries, const std::string& path) {
  const int cell_w = static_cast<int>(Canvas::kWidth * kScale);
  const int cell_h = static_cast<int>(Canvas::kHeight * kScale);
  const int rows = static_cast<int>(entries.size());
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2 * cell_w + 30,
                                                      std::max(1, rows) * (cell_h + kCaption) + 10);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.85, 0.86, 0.88);
  cairo_paint(cr);
  for (int row = 0; row < rows; ++row) {
    const SheetEntry& entry = entries[row];
    // Nomor is 1-based, hence the minus one; `at` throws when the record has no "soal".
    const auto& question = entry.record->at("soal").get_array()[kSampleNomor - 1].get_object();
    const auto& model = question.at("model").get_object();
    // Row 0 starts at 44, row 1 at 422 + 44 = 466: each row is the caption band then the images.
    const double top = row * (cell_h + kCaption) + kCaption;
    for (int side = 0; side < 2; ++side) {
      Canvas canvas;
      if (side == 0) {
        entry.family->DrawQuestion(canvas, model);
      } else {
        entry.family->DrawExplanation(canvas, model);
      }
      // The canvas surface must be flushed before it is read as a paint source.
      cairo_surface_flush(canvas.surface());
      // Save and restore keep each tile's translate and scale from carrying over to the next tile
      // or to the caption.
      cairo_save(cr);
      cairo_translate(cr, 10 + side * (cell_w + 10), top);
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_surface(cr, canvas.surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    const std::string caption = std::to_string(entry.set->order) + ". " +
                                std::string(entry.set->family) + " — soal " +
                                std::to_string(kSampleNomor) + ", jawaban " +
                                std::string(question.at("jawaban").get_string());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, 12, top - 14);
    cairo_show_text(cr, caption.c_str());
  }
  cairo_destroy(cr);
  // The context is destroyed before writing; the sheet surface is freed before any throw, so it is
  // not leaked on failure.
  const cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace lumra::spatial
