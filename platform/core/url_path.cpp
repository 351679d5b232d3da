/*
 * Splits a URL path into segments and resolves dot segments, accepting plain dots and
 * percent-encoded ones with either case of hex digit.
 */
#include "platform/core/url_path.hpp"

#include <algorithm>

namespace lumra::platform {
namespace {

bool equals_lower(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           // Only text is lowered, so the second argument must already be lowercase; "%2E" then
           // matches "%2e".
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

bool is_single_dot(std::string_view s) { return s == "." || equals_lower(s, "%2e"); }

bool is_double_dot(std::string_view s) {
  return s == ".." || equals_lower(s, ".%2e") || equals_lower(s, "%2e.") ||
         equals_lower(s, "%2e%2e");
}

}  // namespace

std::vector<std::string_view> resolve_path_segments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  // i runs one past the end so the final piece is handled; an empty path gives one empty segment.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool end = i == path.size();
    if (!end && path[i] != '/' && path[i] != '\\') continue;
    const std::string_view piece = path.substr(start, i - start);
    if (is_double_dot(piece)) {
      if (!segments.empty()) segments.pop_back();
      // "a/.." pops "a" and then pushes "", giving {""}.
      if (end) segments.emplace_back();
    } else if (is_single_dot(piece)) {
      if (end) segments.emplace_back();
    } else {
      segments.push_back(piece);
    }
    start = i + 1;
  }
  return segments;
}

}  // namespace lumra::platform
