/*
 * Checks the S256 transform against a fixed verifier and challenge pair. Checks that each token
 * size encodes to its unpadded base64url length and decodes back to the same byte count, and that
 * repeated tokens do not collide.
 */
#include "signin/pkce.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/base64.hpp"
#include "signin/test_support.hpp"

namespace lumra::oauth {
namespace {

TEST(Pkce, ChallengeOfTheRfc7636Example) {
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, TokensHaveTheirLengthsAndDecodeToTheirBytes) {
  struct Case {
    std::size_t bytes;
    std::size_t chars;
  };
  // Unpadded base64url takes ceil(n * 4 / 3) characters, so 64 bytes give 86 and 24 bytes give
  // exactly 32.
  for (Case c : {Case{kVerifierBytes, 86}, Case{kStateBytes, 32}, Case{kAttemptIdBytes, 32}}) {
    auto token = random_token(c.bytes);
    ASSERT_TRUE(token) << token.error();
    EXPECT_EQ(token->size(), c.chars);
    EXPECT_TRUE(is_base64url(*token)) << *token;
    auto bytes = platform::base64url_decode(*token);
    ASSERT_TRUE(bytes) << *token;
    EXPECT_EQ(bytes->size(), c.bytes);
  }
}

TEST(Pkce, RandomValuesDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) seen.insert(random_token(kStateBytes).value());
  // 64 distinct entries means no two of the 64 draws of 24 bytes matched.
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace lumra::oauth
