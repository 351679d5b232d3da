#pragma once
// Set 7: transparent sheets with dark marks on a square grid are laid exactly on top of each
// other (at level 4 one of them is turned first); which picture shows the stack? Marks never
// cancel: a square dark on any sheet is dark in the stack. The wrong pictures: overlapping
// marks taken to cancel, one sheet left out, a sheet flipped over, the turn forgotten or
// made the wrong way.
#include <string>
#include <vector>

#include "family.h"
#include "grid_cells.h"

namespace lumra::spatial {

struct Sheet {
  Cells marks;
  int turn = 0;  // quarter turns clockwise before stacking
};

// As stored: the grid side, the sheets as drawn (before any turn), each option's dark
// squares, and what each option stands for (texts only).
struct SheetModel {
  int n = 0;
  std::vector<Sheet> sheets;
  std::vector<Cells> options;
  std::vector<std::string> mistakes;

  static SheetModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// The dark squares of the stack: every sheet turned as asked, marks united.
Cells Stack(int n, const std::vector<Sheet>& sheets);

class LapisanTransparan : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

std::string SheetQuestion(int nomor, const SheetModel& model);
std::string SheetExplanation(const SheetModel& model, int answer_slot);
std::string SheetSlipShort(const std::string& mistake);

}  // namespace lumra::spatial
