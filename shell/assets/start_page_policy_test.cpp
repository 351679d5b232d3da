// The interface writes its policy into the start page at build time and the shell sends it as a
// header: two writers of one policy. The built start page must carry the header's policy, less
// the hashes of the scripts only the shell injects.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "lumra/build_config.hpp"
#include "shell/assets/page_policy.hpp"

namespace lumra::shell {
namespace {

TEST(StartPagePolicy, TheBuiltStartPageCarriesTheShellsPolicy) {
  std::ifstream file(LUMRA_UI_START_PAGE);
  ASSERT_TRUE(file) << "no built start page at " << LUMRA_UI_START_PAGE;
  std::stringstream html;
  html << file.rdbuf();
  std::smatch meta;
  const std::string text = html.str();
  const std::regex policy_meta(
      R"re(<meta http-equiv="Content-Security-Policy" content="([^"]+)")re");
  ASSERT_TRUE(std::regex_search(text, meta, policy_meta));

  auto header = page_policy_header(config::api_base, {});
  ASSERT_TRUE(header.ok()) << header.error();
  EXPECT_EQ(meta[1].str(), *header);
}

}  // namespace
}  // namespace lumra::shell
