/*
 * Draws the answer marks and legend of an explanation figure and writes the matching wrong-options
 * sentence, both keyed by option index.
 */
#include "verdict_row.h"

#include "records.h"
#include "text_util.h"

namespace lumra::spatial {

std::array<Rect, 5> DrawVerdictRow(Canvas& canvas, int right_slot,
                                   const std::vector<std::string>& notes) {
  const std::array<Rect, 5> inner = canvas.OptionPanels(right_slot);
  std::string legend;
  for (int i = 0; i < 5; ++i) {
    // The mark sits on the panel's corner, on a paper disc, clear of the option's drawing.
    const Point corner{inner[i].x + inner[i].w + 4, inner[i].y - 4};
    canvas.FillCircle(corner, 24, palette::kPaper);
    if (i == right_slot) {
      canvas.Tick(corner, 34, palette::kRight);
      continue;
    }
    canvas.Cross(corner, 26, palette::kWrong);
    if (!legend.empty()) legend += "   ·   ";
    // notes.at throws when notes has fewer entries than the panel index; the right slot's note is
    // never read.
    legend += OptionLabel(i) + ": " + notes.at(i);
  }
  canvas.Paragraph(legend, {40, 612, 1360, 80}, text_size::kSmall, palette::kMuted);
  return inner;
}

std::string WrongOptionsText(const std::vector<std::string>& mistakes, const std::string& noun,
                             const std::map<std::string, std::string>& slips) {
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> labels;
  for (size_t i = 0; i < mistakes.size(); ++i) {
    if (mistakes[i] == "benar") continue;
    // labels creates an empty list on first lookup, so an empty list marks a code's first
    // appearance and fixes its place in order. For mistakes salah_hitung, benar, sisi_lain,
    // salah_hitung, the sentence names options 0 and 3 together and then option 2.
    if (labels[mistakes[i]].empty()) order.push_back(mistakes[i]);
    labels[mistakes[i]].push_back(OptionLabel(static_cast<int>(i)));
  }
  std::string text = "Pilihan lain salah: ";
  for (size_t k = 0; k < order.size(); ++k) {
    text +=
        (k ? "; " : "") + noun + " " + JoinIndonesian(labels[order[k]]) + " " + slips.at(order[k]);
  }
  return text + ".";
}

void DrawStepTitle(Canvas& canvas, Point at, const std::string& text) {
  canvas.Text(text, at, text_size::kBody, palette::kInk, Align::kLeft, true);
}

}  // namespace lumra::spatial
