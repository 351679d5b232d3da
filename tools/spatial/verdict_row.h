#pragma once
// The bottom half of an explanation image: the five options again, the right one ringed in
// green, each wrong one crossed, and under the figure one line naming the slip behind each
// wrong option, so the picture teaches what the text explains.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace lumra::spatial {

// `notes[i]` is the short name of option i's mistake (ignored for the right one).
std::array<Rect, 5> DrawVerdictRow(Canvas& canvas, int right_slot,
                                   const std::vector<std::string>& notes);

// "Pilihan lain salah: pola B dan D …; pola A …." — the wrong options grouped by their slip,
// in the order they first appear. `noun` is "pola" or "keping"; `slips` names each slip.
std::string WrongOptionsText(const std::vector<std::string>& mistakes, const std::string& noun,
                             const std::map<std::string, std::string>& slips);

// A heading at the top left of a figure area ("Langkah 1: …").
void DrawStepTitle(Canvas& canvas, Point at, const std::string& text);

}  // namespace lumra::spatial
