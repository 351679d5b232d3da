#pragma once
// Set 8: a disc of sectors, each with its own symbol, is turned by whole sectors; which
// picture shows it afterwards? The wrong pictures are the usual slips: turned the other way,
// one sector too far or too short, seen in a mirror, not turned at all.
#include <string>
#include <vector>

#include "family.h"

namespace lumra::spatial {

// One turn of the disc: `steps` sectors, clockwise when `clockwise`.
struct DiscTurn {
  int steps = 0;
  bool clockwise = true;
};

// As stored. Sector 0 is the one whose left edge points straight up; sectors count clockwise.
// `symbols[i]` is the symbol on sector i before turning; each option lists the symbols
// sector by sector as its picture shows them. `mistakes` names what each option stands for
// ("benar" for the right one); the texts use it, the solver does not.
struct DiscModel {
  std::vector<int> symbols;
  std::vector<DiscTurn> turns;
  std::vector<std::vector<int>> options;
  std::vector<std::string> mistakes;

  int sectors() const { return static_cast<int>(symbols.size()); }
  static DiscModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// Net clockwise steps of all turns, 0..sectors−1.
int NetSteps(const DiscModel& model);
// All turns added up, clockwise positive: the way the disc really went, which the texts name.
int SignedSteps(const DiscModel& model);
// The disc turned clockwise by `steps` sectors (negative: the other way).
std::vector<int> TurnDisc(const std::vector<int>& symbols, int steps);
// The disc seen in a mirror standing upright beside it.
std::vector<int> MirrorDisc(const std::vector<int>& symbols);

class PiringanRadial : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

// Texts of one question, from the model and where its right answer sits.
std::string DiscQuestion(int nomor, const DiscModel& model);
std::string DiscExplanation(const DiscModel& model, int answer_slot);
std::string DiscTurnText(const DiscModel& model);
// The few words naming a wrong option's slip under an explanation figure.
std::string DiscSlipShort(const std::string& mistake);

}  // namespace lumra::spatial
