#include "roda_sabuk/drive.h"

#include <gtest/gtest.h>

namespace lumra::spatial {
namespace {

using K = LinkKind;

Wheel W(int size, bool gear = false) { return {0, 0, size, gear}; }

TEST(Drive, DirectionAndTurnsAlongTheChain) {
  struct Case {
    const char* name;
    std::vector<Wheel> wheels;
    std::vector<Link> links;
    Motion last;  // the last wheel, driver turning clockwise once
  };
  const Case cases[] = {
      {"open belt keeps the direction", {W(2), W(1)}, {{0, 1, K::kOpenBelt}}, {1, {2, 1}}},
      {"crossed belt reverses it", {W(2), W(1)}, {{0, 1, K::kCrossedBelt}}, {-1, {2, 1}}},
      {"gears reverse it", {W(1, true), W(3, true)}, {{0, 1, K::kGears}}, {-1, {1, 3}}},
      // Three gears in a row: reversed twice, and the middle size cancels out.
      {"idler gear",
       {W(2, true), W(3, true), W(1, true)},
       {{0, 1, K::kGears}, {1, 2, K::kGears}},
       {1, {2, 1}}},
      // The crossing that people overlook sits in the middle of open belts.
      {"one crossing among open belts",
       {W(1), W(2), W(3), W(1)},
       {{0, 1, K::kOpenBelt}, {1, 2, K::kCrossedBelt}, {2, 3, K::kOpenBelt}},
       {-1, {1, 1}}},
      // A shaft pair multiplies: size 1 drives size 3 (a third of a turn), its shaft partner
      // (size 1) drives another size 3 (a third again): one ninth, reversed by the crossing.
      {"compound shaft",
       {W(1), W(3), W(1), W(3)},
       {{0, 1, K::kOpenBelt}, {1, 2, K::kShaft}, {2, 3, K::kCrossedBelt}},
       {-1, {1, 9}}},
  };
  for (const Case& c : cases) {
    const auto motion = Drive(c.wheels, c.links, 0, 1);
    ASSERT_TRUE(motion.back()) << c.name;
    EXPECT_EQ(*motion.back(), c.last) << c.name;
  }
}

TEST(Drive, AnticlockwiseDriverAndUnreachedWheels) {
  const auto motion = Drive({W(1), W(1), W(2)}, {{0, 1, K::kCrossedBelt}}, 0, -1);
  EXPECT_EQ(*motion[1], (Motion{1, {1, 1}}));
  EXPECT_FALSE(motion[2]);
}

TEST(Drive, ALoopOfThreeGearsJams) {
  EXPECT_THROW(Drive({W(1, true), W(1, true), W(1, true)},
                     {{0, 1, K::kGears}, {1, 2, K::kGears}, {2, 0, K::kGears}}, 0, 1),
               std::invalid_argument);
}

TEST(Drive, RatiosAreReducedAndWritten) {
  EXPECT_EQ(Reduced(6, 4), (Ratio{3, 2}));
  EXPECT_EQ(RatioText({3, 2}), "3/2");
  EXPECT_EQ(RatioText({2, 1}), "2");
}

}  // namespace
}  // namespace lumra::spatial
