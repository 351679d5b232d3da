#pragma once
#include "family.h"
#include "jaring_benda/cube_net.h"

namespace lumra::spatial {

// Set 1: fold a cube net and find the face opposite the key. The options are the five other
// faces, each shown paired with the key; the four wrong ones are exactly the faces that end up
// beside the key, the ones a careless fold makes look opposite.
class JaringBenda : public Family {
 public:
  SetTexts Texts() const override;
  Draft Make(const Request& request, Random& random) const override;
  std::array<bool, 5> Judge(const boost::json::object& model) const override;
  void DrawQuestion(Canvas& canvas, const boost::json::object& model) const override;
  void DrawExplanation(Canvas& canvas, const boost::json::object& model) const override;
};

// The difficulty of finding the face opposite `key`: 3 when it lies in a straight line one
// square away, 4 when it takes three steps (the Z), 5 when the path is longer.
int JaringTingkat(const std::vector<Cell>& net, int key);

}  // namespace lumra::spatial
