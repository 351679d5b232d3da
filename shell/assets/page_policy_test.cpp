/*
 * Pins the exact header text, the port rule for the service origin, the refusal of bases that are
 * not https, and the order of hash sources. The built start page's meta copy is compared against
 * this same text in start_page_policy_test, so a change to the string here also needs that page
 * rebuilt.
 */
#include "shell/assets/page_policy.hpp"

#include <gtest/gtest.h>

#include <array>

namespace lumra::shell {
namespace {

TEST(PagePolicy, CarriesTheServiceOriginAndTheScriptHashAfterSelf) {
  // The function concatenates hash sources as given, so any quoted token serves.
  const std::array<std::string_view, 1> hashes{"'sha256-AAAA'"};
  auto policy = page_policy_header("https://localhost:8443/api/v1", hashes);
  ASSERT_TRUE(policy.ok()) << policy.error();
  EXPECT_EQ(*policy,
            "default-src 'self'; script-src 'self' 'sha256-AAAA'; style-src 'self' 'unsafe-inline'; "
            "font-src 'self'; img-src 'self' data: https://localhost:8443 https://*.localhost:8443 "
            "http://localhost:* http://127.0.0.1:* asset: http://asset.localhost; media-src 'self' "
            "https://localhost:8443 https://*.localhost:8443 http://localhost:* http://127.0.0.1:*; "
            "connect-src 'self' ipc: http://ipc.localhost; frame-src 'none'; object-src 'none'");
}

TEST(PagePolicy, ServiceOriginDropsOnlyTheDefaultPort) {
  struct Case {
    const char* base;
    const char* authority;
  } cases[] = {
      {"https://lumra.example/api/v1", "lumra.example"},
      {"https://lumra.example:443/api/v1", "lumra.example"},
      {"https://lumra.example:8443/api/v1", "lumra.example:8443"},
      {"https://127.0.0.1:9000/api/v1", "127.0.0.1:9000"},
  };
  for (const auto& c : cases) {
    auto origin = service_origin_of(c.base);
    ASSERT_TRUE(origin.ok()) << c.base;
    EXPECT_EQ(*origin, c.authority);
  }
}

TEST(PagePolicy, RefusesABaseThatIsNotHttps) {
  for (const char* base : {"http://lumra.example/api/v1", "lumra.example/api/v1", "", "https:///api/v1"}) {
    EXPECT_FALSE(service_origin_of(base).ok()) << base;
    // The origin failure is forwarded, so with a bad base the hashes never matter.
    EXPECT_FALSE(page_policy_header(base, {}).ok()) << base;
  }
}

TEST(PagePolicy, EveryHashFollowsSelfInOrder) {
  const std::array<std::string_view, 2> hashes{"'sha256-A'", "'sha256-B'"};
  auto policy = page_policy_header("https://x.example/api/v1", hashes);
  ASSERT_TRUE(policy.ok());
  // Hashes keep the order of the span, each preceded by one space.
  EXPECT_NE(policy->find("script-src 'self' 'sha256-A' 'sha256-B';"), std::string::npos);
}

}  // namespace
}  // namespace lumra::shell
