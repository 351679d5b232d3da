#pragma once
// Wheels joined by belts, gears and shafts. Turning one wheel fixes the direction and speed of
// every wheel joined to it: an open belt keeps the direction, a crossed belt and a pair of
// meshed gears reverse it; belts and gears trade speed by the ratio of the sizes, a shared
// shaft keeps it.
#include <optional>
#include <string>
#include <vector>

namespace lumra::spatial {

enum class LinkKind { kOpenBelt = 0, kCrossedBelt = 1, kGears = 2, kShaft = 3 };

struct Wheel {
  int x = 0;  // centre in image pixels
  int y = 0;
  int size = 1;  // radius in units (a gear has 10 teeth per unit)
  bool gear = false;
};

struct Link {
  int a = 0;
  int b = 0;
  LinkKind kind = LinkKind::kOpenBelt;
};

// Turns per turn of the driver, as a reduced fraction.
struct Ratio {
  int num = 1;
  int den = 1;
  bool operator==(const Ratio&) const = default;
};
Ratio Reduced(int num, int den);
std::string RatioText(Ratio ratio);  // "2", "1/2", "3/2"

struct Motion {
  int direction = 1;  // 1 clockwise, −1 anticlockwise
  Ratio turns;
  bool operator==(const Motion&) const = default;
};

// How every wheel turns when `driver` turns once in `direction`; empty for a wheel the driver
// does not reach. Throws when the links contradict each other (a loop that would jam).
std::vector<std::optional<Motion>> Drive(const std::vector<Wheel>& wheels,
                                         const std::vector<Link>& links, int driver, int direction);

}  // namespace lumra::spatial
