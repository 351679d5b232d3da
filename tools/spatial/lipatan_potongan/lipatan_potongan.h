#pragma once
#include "family.h"
#include "lipatan_potongan/paper.h"

namespace lumra::spatial {

// Set 3: fold a sheet, punch it, and find the holes once it is opened. Distractors are the
// usual slips: a fold left closed, holes copied instead of mirrored, mirrored across the wrong
// line, the folded paper's holes only, or one hole out of place.
class LipatanPotongan : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

struct PaperModel {
  int size = 4;
  std::vector<FoldKind> folds;
  Holes punches;
  std::vector<Holes> options;
  std::vector<std::string> mistakes;  // per option: "benar" or the slip it comes from
  static PaperModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// The slips, each giving the holes a learner making it would choose.
Holes WithFoldLeftClosed(int size, const std::vector<FoldKind>& folds, const Holes& punches,
                         int skipped);
Holes WithHolesCopied(int size, const std::vector<FoldKind>& folds, const Holes& punches,
                      int copied);
Holes WithWrongLine(int size, const std::vector<FoldKind>& folds, const Holes& punches, int wrong);

}  // namespace lumra::spatial
