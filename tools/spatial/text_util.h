#pragma once
#include <string>
#include <vector>

namespace lumra::spatial {

// "a", "a dan b", "a, b, dan c": how Indonesian lists items.
inline std::string JoinIndonesian(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += items.size() == 2 ? " dan " : (i + 1 == items.size() ? ", dan " : ", ");
    out += items[i];
  }
  return out;
}

}  // namespace lumra::spatial
