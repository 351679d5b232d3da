#pragma once
// The generator's only source of chance. Every mapping from raw bits to numbers is written
// here, because std::uniform_int_distribution and std::shuffle differ between standard
// libraries and the images must be the same bytes everywhere.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace lumra::spatial {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // One stream per family, question number and attempt, independent of generation order.
  static Random For(std::string_view family, int nomor, int attempt = 0);

  std::uint64_t Next();
  // Uniform in [0, n), n > 0; rejection keeps it free of modulo bias.
  int Below(int n);
  // Uniform in [lo, hi].
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // True with probability num/den.
  bool Chance(int num, int den) { return Below(den) < num; }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      std::swap(items[i], items[Below(i + 1)]);
    }
  }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(static_cast<int>(items.size()))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace lumra::spatial
