/*
 * Holds url_opener_allows to a shared JSON table of groups, each with an api_base and lists of
 * allowed and refused URLs, and adds a few inputs that are not URLs at all.
 */
#include "shell/commands/url_allow_list.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumra::shell {
namespace {

// The table the page's own gate is held to as well.
boost::json::array shared_cases() {
  // When LUMRA_SOURCE_DIR is unset, the path is taken relative to the working directory.
  const char* root = std::getenv("LUMRA_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "test-data/outside-links/cases.json");
  EXPECT_TRUE(in.good()) << "missing test-data/outside-links/cases.json";
  std::stringstream text;
  text << in.rdbuf();
  return boost::json::parse(text.str()).as_array();
}

TEST(UrlOpenerAllowList, FollowsTheRuleBothGatesShare) {
  const auto groups = shared_cases();
  // At least two groups, so the rule is checked against more than one base.
  ASSERT_GE(groups.size(), 2u);
  for (const auto& group : groups) {
    const std::string base(group.at("api_base").as_string());
    for (const auto& url : group.at("allowed").as_array()) {
      EXPECT_TRUE(url_opener_allows(url.as_string(), base)) << base << " should open " << url;
    }
    for (const auto& url : group.at("refused").as_array()) {
      EXPECT_FALSE(url_opener_allows(url.as_string(), base)) << base << " should refuse " << url;
    }
  }
}

TEST(UrlOpenerAllowList, RefusesWhatIsNotAUrl) {
  for (const char* text : {"not a url", "", "https://", "lumra.id/bantuan"}) {
    EXPECT_FALSE(url_opener_allows(text, "https://lumra.id/api/v1")) << text;
  }
  // An unparsable base removes the service domain, so even the service's own page is refused.
  EXPECT_FALSE(url_opener_allows("https://lumra.id/", "not a base"));
}

}  // namespace
}  // namespace lumra::shell
