#include "signin/pkce.hpp"

#include <gtest/gtest.h>

#include <set>

#include "signin/test_support.hpp"

namespace lumra::oauth {
namespace {

TEST(Pkce, ChallengeOfTheRfc7636Example) {
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, Base64UrlHasNoPaddingAndTheUrlAlphabet) {
  struct Case {
    std::string bytes;
    std::string encoded;
  };
  const Case cases[] = {
      {"", ""},         {"f", "Zg"},         {"fo", "Zm8"},
      {"foo", "Zm9v"},  {"foob", "Zm9vYg"},  {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "-_-_"},  // the two characters that differ from standard base64
  };
  for (const auto& c : cases) EXPECT_EQ(base64url(c.bytes), c.encoded) << c.encoded;
  EXPECT_EQ(base64("\xFB\xFF\xBF" "a"), "+/+/YQ==");
}

TEST(Pkce, TokensHaveTheirLengthsAndDecodeToTheirBytes) {
  struct Case {
    std::size_t bytes;
    std::size_t chars;
  };
  for (Case c : {Case{kVerifierBytes, 86}, Case{kStateBytes, 32}, Case{kAttemptIdBytes, 32}}) {
    std::string token = random_token(c.bytes);
    EXPECT_EQ(token.size(), c.chars);
    EXPECT_TRUE(is_base64url(token)) << token;
    EXPECT_EQ(decode_base64url(token).size(), c.bytes);
  }
}

TEST(Pkce, RandomValuesDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) seen.insert(random_token(kStateBytes));
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace lumra::oauth
