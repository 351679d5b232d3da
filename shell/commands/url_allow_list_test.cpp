#include "shell/commands/url_allow_list.hpp"

#include <gtest/gtest.h>

namespace lumra::shell {
namespace {

struct Case {
  const char* url;
  bool allowed;
};

TEST(UrlOpenerAllowList, FollowsTheServiceDomainAndGoogleAccounts) {
  constexpr std::string_view base = "https://lumra.id/api/v1";
  const Case cases[] = {
      {"https://lumra.id/", true},
      {"https://lumra.id/tentang?x=1#top", true},
      {"https://www.lumra.id/bantuan", true},
      {"https://a.b.lumra.id/", true},
      {"https://LUMRA.ID/x", true},
      {"https://lumra.id:443/x", true},
      {"https://accounts.google.com/o/oauth2/v2/auth?client_id=x", true},
      {"mailto:halo@lumra.id", true},
      {"mailto:halo@lumra.id?subject=Bantuan", true},
      {"http://lumra.id/", false},
      {"http://www.lumra.id/", false},
      {"https://lumra.id:8443/", false},
      {"https://evil.com/", false},
      {"https://lumra.id.evil.com/", false},
      {"https://evillumra.id/", false},
      {"https://user:pw@lumra.id/", false},
      {"https://google.com/", false},
      {"https://accounts.google.com.evil.com/", false},
      {"mailto:halo@evil.com", false},
      {"mailto:halo@sub.lumra.id.evil.com", false},
      {"tel:+62123", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"not a url", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(url_opener_allows(c.url, base), c.allowed) << c.url;
  }
}

TEST(UrlOpenerAllowList, TakesTheDomainFromTheApiBaseHost) {
  EXPECT_TRUE(url_opener_allows("https://localhost/bantuan", "https://localhost:8443/api/v1"));
  EXPECT_FALSE(url_opener_allows("https://lumra.id/", "https://localhost:8443/api/v1"));
}

}  // namespace
}  // namespace lumra::shell
