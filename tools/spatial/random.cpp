/*
 * Derives a deterministic generator state from a family name, question number and attempt. It then
 * produces 64-bit values, and bounded integers without bias, from that state.
 */
#include "random.h"

#include <limits>

namespace lumra::spatial {

Random Random::For(std::string_view family, int nomor, int attempt) {
  // FNV-1a over the family key, then the numbers mixed in; SplitMix64 spreads them.
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : family) {
    h = (h ^ c) * 1099511628211ULL;
  }
  h ^= static_cast<std::uint64_t>(nomor) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<std::uint64_t>(attempt) * 0xC2B2AE3D27D4EB4FULL;
  return Random(h);
}

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Redraws values at or above the largest multiple of n. For n = 6, max % 6 is 3, so the top four
// values are redrawn and each remainder is equally likely.
int Random::Below(int n) {
  const auto range = static_cast<std::uint64_t>(n);
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = max - max % range;
  std::uint64_t x;
  do {
    x = Next();
  } while (x >= limit);
  return static_cast<int>(x % range);
}

}  // namespace lumra::spatial
