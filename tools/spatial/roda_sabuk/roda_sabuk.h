#pragma once
#include "family.h"
#include "roda_sabuk/drive.h"

namespace lumra::spatial {

// Set 4: the driver wheel turns once; which way does the last wheel turn, and how many times?
// Distractors: the direction a missed reversal gives, the speed ratio upside down, and the
// sizes ignored.
class RodaSabuk : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

struct DriveModel {
  int unit = 34;  // pixels per unit of wheel size in the drawing
  std::vector<Wheel> wheels;
  std::vector<Link> links;  // in chain order from the driver
  int driver = 0;
  int direction = 1;
  int target = 0;
  std::vector<Motion> options;
  static DriveModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// The letter shown on each wheel: wheels on one shaft share their letter.
std::vector<std::string> WheelLetters(const DriveModel& model);
std::string DirectionText(int direction);  // "searah jarum jam" / "berlawanan arah jarum jam"

}  // namespace lumra::spatial
