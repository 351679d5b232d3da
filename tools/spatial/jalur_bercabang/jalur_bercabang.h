#pragma once
#include "family.h"
#include "jalur_bercabang/paths.h"

namespace lumra::spatial {

// Set 5: follow the branching paths from the start; only one exit is joined to it. Every
// other exit's path breaks off at a gap, usually close to the exit, where a hurried eye jumps
// across.
class JalurBercabang : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

struct PathModel {
  PathNetwork network;
  std::vector<int> symbols;  // the `Symbol` marking each exit
  std::vector<Edge> cuts;    // the gaps, shown in the explanation
  std::vector<int> options;  // the exit each option names
  static PathModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

}  // namespace lumra::spatial
