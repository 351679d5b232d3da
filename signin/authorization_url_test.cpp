/*
 * Table and example tests for the authorization pieces. They cover client ids at and around both
 * length bounds, ids with disallowed characters or a near-miss suffix, and the exact redirect URI
 * form. They also compare the full URL for the real endpoint character for character, check that
 * an endpoint's own query stays in front, and check that unparsable endpoints are refused.
 */
#include "signin/authorization_url.hpp"

#include <gtest/gtest.h>

#include "signin/google.hpp"

namespace lumra::oauth {
namespace {

// Its 27 characters are the lower length bound. The 256 and 257 cases pad `a` in front of it so
// they land exactly on the upper bound and one past it.
const std::string kSuffix = ".apps.googleusercontent.com";

TEST(ClientId, OnlyTheGoogleFormPasses) {
  struct Case {
    std::string id;
    bool valid;
  };
  const Case cases[] = {
      {kSuffix, true},  // 27 characters: nothing but the suffix
      {"1234-abc.DEF" + kSuffix, true},
      {std::string(256 - kSuffix.size(), 'a') + kSuffix, true},
      {std::string(257 - kSuffix.size(), 'a') + kSuffix, false},
      {kSuffix.substr(1), false},  // 26 characters
      {"", false},
      {"abc_def" + kSuffix, false},
      {"abc:def" + kSuffix, false},
      {"abc def" + kSuffix, false},
      {"abc\xC3\xA9" + kSuffix, false},
      {"123.apps.googleusercontent.co", false},
      {"123.apps.googleusercontent.com.evil", false},
      {"123.APPS.GOOGLEUSERCONTENT.COM", false},
      {"123apps.googleusercontent.com", false},
  };
  // Streaming the id names the failing case in the output.
  for (const auto& c : cases) EXPECT_EQ(is_valid_client_id(c.id), c.valid) << c.id;
}

TEST(RedirectUri, IsTheLoopbackAddressWithPortAndSlash) {
  EXPECT_EQ(redirect_uri(49152), "http://127.0.0.1:49152/");
  EXPECT_EQ(redirect_uri(1), "http://127.0.0.1:1/");
}

TEST(AuthorizationUrl, CarriesTheEightParametersInOrder) {
  auto url = authorization_url(google::kAuthorizationEndpoint,
                               {"42-x.apps.googleusercontent.com", "http://127.0.0.1:5000/",
                                "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM", "st-_AT"});
  ASSERT_TRUE(url) << url.error();
  // The redirect URI's `:` and `/` come out as `%3A` and `%2F`, while the scope's separators come
  // out as `+`; both are the form serializer's encoding of one query.
  EXPECT_EQ(*url,
            "https://accounts.google.com/o/oauth2/v2/auth"
            "?client_id=42-x.apps.googleusercontent.com"
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000%2F"
            "&response_type=code"
            "&scope=openid+email+profile"
            "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"
            "&code_challenge_method=S256"
            "&state=st-_AT"
            "&prompt=select_account");
}

TEST(AuthorizationUrl, KeepsAQueryTheEndpointAlreadyHas) {
  // The endpoint's `%20` is kept exactly as written because the existing encoded query is copied
  // in front of ours unchanged.
  auto url = authorization_url("https://example.test/auth?hd=x%20y", {"c", "r", "h", "s"});
  ASSERT_TRUE(url) << url.error();
  EXPECT_TRUE(url->starts_with("https://example.test/auth?hd=x%20y&client_id=c&redirect_uri=r&"))
      << *url;
}

TEST(AuthorizationUrl, AnEndpointThatDoesNotParseIsRefused) {
  // An empty string, plain words, a relative path and a host containing a space all fail
  // absolute-URI parsing, and each gets the same sentence.
  for (const char* endpoint : {"", "not a url", "/o/oauth2/v2/auth", "https://bad host/"}) {
    auto url = authorization_url(endpoint, {"c", "r", "h", "s"});
    ASSERT_FALSE(url) << endpoint;
    EXPECT_EQ(url.error(), "Alamat masuk Google tidak sah.");
  }
}

}  // namespace
}  // namespace lumra::oauth
