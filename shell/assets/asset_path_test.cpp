#include "shell/assets/asset_path.hpp"

#include <gtest/gtest.h>

namespace lumra::shell {
namespace {

struct KeyCase {
  const char* request;
  const char* key;
};

TEST(AssetKey, MapsRequestPathsToKeys) {
  const KeyCase cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/katalog", "/katalog"},
      {"/assets/index-a.css/", "/assets/index-a.css"},
      {"/assets//x.js//", "/assets/x.js"},  // only one trailing slash is dropped; empty segments vanish
      {"/./assets/./x.js", "/assets/x.js"},
      {"/a/../index.html", "/a/../index.html"},
      {"/%2e%2e/secret", "/../secret"},
      {"/a%20b", "/a b"},
      {"/%E2%82%AC", "/\xE2\x82\xAC"},
      {"/a%2Fb", "/a/b"},  // a decoded slash separates segments like any other
      {"/%", "/%"},
      {"/%4", "/%4"},
      {"/%zz", "/%zz"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/ab%C3", "/ab\xEF\xBF\xBD"},
      {"/%C3%28", "/\xEF\xBF\xBD("},
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is three bad bytes
      {"/%F0%9F%98", "/\xEF\xBF\xBD"},                           // a truncated sequence is one
      {"/.", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(asset_key_for(c.request), c.key) << "request " << c.request;
}

TEST(AssetKey, TriesPageFallbacksInOrderEndingWithTheStartPage) {
  const auto candidates = asset_key_candidates("/about/");
  EXPECT_EQ(candidates[0], "/about");
  EXPECT_EQ(candidates[1], "/about.html");
  EXPECT_EQ(candidates[2], "/about/index.html");
  EXPECT_EQ(candidates[3], "/index.html");
  EXPECT_EQ(asset_key_candidates("/")[0], "/index.html");
}

}  // namespace
}  // namespace lumra::shell
