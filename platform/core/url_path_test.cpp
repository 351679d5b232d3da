/*
 * Table test of resolve_path_segments covering both separators, encoded dot spellings, trailing
 * dot segments and names that only look like dots.
 */
#include "platform/core/url_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumra::platform {
namespace {

// "..." and "%2e%2e%2e" stay ordinary names, and ".." with nothing before it is dropped.
TEST(ResolvePathSegments, ResolvesDotSegmentsAsABrowserDoes) {
  struct Case {
    std::string_view path;
    std::vector<std::string_view> segments;
  } cases[] = {
      {"", {""}},
      {"a/b", {"a", "b"}},
      {"a\\b", {"a", "b"}},
      {"a/../b", {"b"}},
      {"a/%2E%2e/b", {"b"}},
      {"a/.%2e/b", {"b"}},
      {"a/%2e./b", {"b"}},
      {"a/./b/%2E/c", {"a", "b", "c"}},
      {"a/..", {""}},
      {"a/.", {"a", ""}},
      {"../../x", {"x"}},
      {"a/...", {"a", "..."}},
      {"a/%2e%2e%2e", {"a", "%2e%2e%2e"}},
      {"a/", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_path_segments(c.path), c.segments) << c.path;
}

}  // namespace
}  // namespace lumra::platform
