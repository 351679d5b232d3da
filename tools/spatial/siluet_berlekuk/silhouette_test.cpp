#include "siluet_berlekuk/silhouette.h"

#include <gtest/gtest.h>

#include "siluet_berlekuk/siluet_berlekuk.h"

namespace lumra::spatial {
namespace {

Silhouette Shape(std::vector<Square> squares, std::vector<Notch> notches = {}) {
  return Normalize({std::move(squares), std::move(notches)});
}

// L: three down and one to the right at the bottom.
const Silhouette kL = Shape({{0, 0}, {0, 1}, {0, 2}, {1, 2}});
// J: the L's mirror image.
const Silhouette kJ = Shape({{1, 0}, {1, 1}, {1, 2}, {0, 2}});

TEST(Silhouette, TurnsAreRecognisedAndMirrorsAreNot) {
  struct Case {
    const char* name;
    Silhouette candidate;
    bool is_turn;
  };
  const Case cases[] = {
      {"itself", kL, true},
      {"quarter turn", Shape({{0, 0}, {1, 0}, {2, 0}, {0, 1}}), true},
      {"half turn", Shape({{0, 0}, {1, 0}, {1, 1}, {1, 2}}), true},
      {"mirror", kJ, false},
      {"mirror turned", Shape({{0, 0}, {0, 1}, {1, 1}, {2, 1}}), false},
      {"other shape", Shape({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTurnOf(kL, c.candidate), c.is_turn) << c.name;
  EXPECT_EQ(Mirror(kL), kJ);
  EXPECT_EQ(Turn(kL, 4), kL);
  EXPECT_EQ(Turn(Turn(kL, 1), 3), kL);
}

TEST(Silhouette, ANotchTurnsWithItsSquare) {
  // A bar of two with a notch on the top of the left square; a quarter turn clockwise puts
  // the bar upright and the notch on the right side of the top square.
  const Silhouette bar = Shape({{0, 0}, {1, 0}}, {{0, 0, 0}});
  EXPECT_EQ(Turn(bar, 1), Shape({{0, 0}, {0, 1}}, {{0, 0, 1}}));
  // Mirroring moves it to the right square, still on top.
  EXPECT_EQ(Mirror(bar), Shape({{0, 0}, {1, 0}}, {{1, 0, 0}}));
}

TEST(Silhouette, ChiralityDecidesWhetherMirrorsCanBeWrong) {
  const Silhouette tee = Shape({{0, 0}, {1, 0}, {2, 0}, {1, 1}});
  EXPECT_FALSE(IsChiral(tee));  // its mirror image is itself
  EXPECT_TRUE(IsChiral(kL));
  // One notch off the axis of symmetry makes the T chiral.
  EXPECT_TRUE(IsChiral(Shape(tee.squares, {{0, 0, 0}})));
  // A notch on the axis keeps it symmetric.
  EXPECT_FALSE(IsChiral(Shape(tee.squares, {{1, 1, 2}})));
}

TEST(Silhouette, NotchesMustSitOnOuterEdges) {
  EXPECT_TRUE(NotchesOnOuterEdges(Shape({{0, 0}, {1, 0}}, {{0, 0, 3}})));
  EXPECT_FALSE(NotchesOnOuterEdges(Shape({{0, 0}, {1, 0}}, {{0, 0, 1}})));  // inner side
}

TEST(Silhouette, TurnedBackOptionsAreNamedByWhatTheyAre) {
  const SilhouetteOption turned{Turn(kL, 3), 3, 0};
  const SilhouetteOption mirrored{Turn(kJ, 2), 2, 45};
  const SilhouetteOption other{Turn(Shape({{0, 0}, {0, 1}, {0, 2}, {1, 1}}), 1), 1, 0};
  EXPECT_EQ(Compare(kL, turned), Likeness::kSame);
  EXPECT_EQ(Compare(kL, mirrored), Likeness::kMirror);
  EXPECT_EQ(Compare(kL, other), Likeness::kOther);
}

}  // namespace
}  // namespace lumra::spatial
