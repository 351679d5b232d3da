#pragma once
// Set 10: a building of stacked cubes is given by its plan, each square holding the number of
// cubes on it; which picture is its view from the side the arrow shows? A view shows, for
// every line of sight, the tallest stack on that line. The wrong pictures: the view from the
// opposite side (mirrored), from a neighbouring side, the nearest row only (hidden stacks
// forgotten), one column miscounted.
#include <string>
#include <vector>

#include "family.h"

namespace lumra::spatial {

enum class Side { kFront, kRight, kBack, kLeft };

// As stored. `heights` row by row, row 0 the back of the plan (top of the page) and the
// front facing the reader; each option lists its columns' heights from left to right.
struct BuildingModel {
  int cols = 0;
  int rows = 0;
  std::vector<int> heights;
  Side side = Side::kFront;
  std::vector<std::vector<int>> options;
  std::vector<std::string> mistakes;

  int At(int col, int row) const { return heights[row * cols + col]; }
  static BuildingModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// One line of sight of a view: the plan squares it crosses, nearest first.
using SightLine = std::vector<std::pair<int, int>>;  // (col, row)
// The view's lines of sight from the viewer's left to right.
std::vector<SightLine> SightLines(const BuildingModel& model, Side side);
// The heights a viewer on `side` sees, left to right: the tallest stack on each line.
std::vector<int> View(const BuildingModel& model, Side side);
std::string SideName(Side side);  // "depan", "kanan", …

class TampakBangunan : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

std::string BuildingQuestion(int nomor, const BuildingModel& model);
std::string BuildingExplanation(const BuildingModel& model, int answer_slot);
std::string BuildingSlipShort(const std::string& mistake);

}  // namespace lumra::spatial
