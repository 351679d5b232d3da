/*
 * Works out how every wheel reached from one driver wheel turns. A breadth-first walk over the
 * links gives each wheel a direction and a reduced fraction of turns per driver turn, and a wheel
 * reached twice must get the same motion.
 */
#include "roda_sabuk/drive.h"

#include <deque>
#include <numeric>
#include <stdexcept>

namespace lumra::spatial {

Ratio Reduced(int num, int den) {
  // Reducing by the gcd lets Motion compare ratios field by field; for example, 6/4 becomes 3/2.
  const int g = std::gcd(num, den);
  return {num / g, den / g};
}

std::string RatioText(Ratio ratio) {
  if (ratio.den == 1) return std::to_string(ratio.num);
  return std::to_string(ratio.num) + "/" + std::to_string(ratio.den);
}

std::vector<std::optional<Motion>> Drive(const std::vector<Wheel>& wheels,
                                         const std::vector<Link>& links, int driver,
                                         int direction) {
  std::vector<std::optional<Motion>> motion(wheels.size());
  motion[driver] = Motion{direction, {1, 1}};
  std::deque<int> queue{driver};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (const Link& link : links) {
      if (link.a != at && link.b != at) continue;
      const int other = link.a == at ? link.b : link.a;
      const Motion m = *motion[at];
      Motion next = m;
      if (link.kind == LinkKind::kCrossedBelt || link.kind == LinkKind::kGears) {
        next.direction = -m.direction;
      }
      // For example, one turn of a size-2 wheel drives a size-1 wheel 1·2 / 1·1 = 2 turns.
      if (link.kind != LinkKind::kShaft) {
        // The rims (or the teeth) move at the same speed: turns scale by size here / size there.
        next.turns = Reduced(m.turns.num * wheels[at].size, m.turns.den * wheels[other].size);
      }
      // In a loop of three meshed gears, the third wheel is reversed once along one way and twice
      // along the other, so the walk throws here.
      if (motion[other]) {
        if (*motion[other] != next) throw std::invalid_argument("the wheels would jam");
        continue;
      }
      motion[other] = next;
      queue.push_back(other);
    }
  }
  return motion;
}

}  // namespace lumra::spatial
