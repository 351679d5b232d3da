#pragma once
#include "family.h"
#include "siluet_berlekuk/silhouette.h"

namespace lumra::spatial {

// Set 2: which option is the example silhouette turned, not mirrored. Distractors are the
// mirror image at other angles (the usual mistake) and, in the hardest questions, the shape
// with one notch moved.
class SiluetBerlekuk : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

// One option as stored: the shape after its quarter turns, the quarter turns themselves and an
// extra angle (degrees clockwise) it is drawn at.
struct SilhouetteOption {
  Silhouette shape;
  int turns = 0;
  int angle = 0;
};

struct SilhouetteModel {
  Silhouette reference;
  std::vector<SilhouetteOption> options;
  static SilhouetteModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// What a turned-back option is: the example, its mirror image, or a different shape.
enum class Likeness { kSame, kMirror, kOther };
Likeness Compare(const Silhouette& reference, const SilhouetteOption& option);

}  // namespace lumra::spatial
