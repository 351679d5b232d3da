#pragma once
// Set 9: ribbons are laid one after another across a square, some across and some down;
// each lies on top of every ribbon laid before it. Given the order, which picture shows the
// right ribbon on top at every crossing? The wrong pictures: the order read backwards, a true
// over-under weave, one or two crossings the wrong way round.
#include <string>
#include <vector>

#include "family.h"

namespace lumra::spatial {

// As stored. Ribbons 0..across−1 run across (top to bottom), across..across+down−1 run down
// (left to right); ribbon k is labelled k+1. `order` lists ribbons from first laid (bottom) to
// last (top). Each option gives, row by row, for every crossing whether the ribbon running
// down lies on top (1) or the one across (0).
struct RibbonModel {
  int across = 0;
  int down = 0;
  std::vector<int> order;
  std::vector<std::vector<int>> options;
  std::vector<std::string> mistakes;

  static RibbonModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// What the order gives at every crossing, in the options' form.
std::vector<int> TopsFromOrder(int across, int down, const std::vector<int>& order);

class AnyamanPita : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

std::string RibbonQuestion(int nomor, const RibbonModel& model);
std::string RibbonExplanation(const RibbonModel& model, int answer_slot);
std::string RibbonSlipShort(const std::string& mistake);

}  // namespace lumra::spatial
