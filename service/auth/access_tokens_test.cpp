/*
 * Checks the access-token lifetime boundary, and checks that altered, unsigned, misshapen or
 * foreign-secret tokens fail verify().
 */
#include "service/auth/access_tokens.hpp"

#include <gtest/gtest.h>

#include "service/auth/crypto.hpp"
#include "service/testing/manual_clock.hpp"

namespace lumra::service::auth {
namespace {

const std::string kSecret(64, 'k');

TEST(AccessTokens, VerifiesItsOwnTokenUntilFifteenMinutes) {
  testing::ManualClock clock;
  AccessTokens tokens(kSecret, clock);
  std::string token = tokens.issue(42);
  EXPECT_EQ(tokens.verify(token), 42);
  // One second before the 900-second mark the token still passes; one second later it reaches exp
  // and fails.
  clock.advance(std::chrono::seconds(kAccessTokenSeconds - 1));
  EXPECT_EQ(tokens.verify(token), 42);
  clock.advance(std::chrono::seconds(1));
  EXPECT_FALSE(tokens.verify(token));
}

TEST(AccessTokens, RefusesForgedAndMalformedTokens) {
  testing::ManualClock clock;
  AccessTokens tokens(kSecret, clock);
  std::string token = tokens.issue(7);
  auto dot1 = token.find('.');
  auto dot2 = token.rfind('.');
  std::string header = token.substr(0, dot1);
  std::string signature = token.substr(dot2 + 1);
  auto payload_for = [](const std::string& json) { return crypto::base64url_encode(json); };

  // Reuses user 7's signature over a payload naming user 8, so only the signature check can refuse
  // it.
  std::string other_user = header + "." + payload_for(R"({"sub":"8","iat":1,"exp":99999999999,"typ":"access"})") +
                           "." + signature;
  // A header declaring no algorithm, with an empty signature; it must fail because the header
  // differs from the fixed one.
  std::string none_alg = crypto::base64url_encode(R"({"alg":"none","typ":"JWT"})") + "." +
                         token.substr(dot1 + 1, dot2 - dot1 - 1) + ".";
  std::string flipped = token;
  // Changes one character inside the signature so that its decoded bytes no longer match.
  flipped[dot2 + 3] = flipped[dot2 + 3] == 'A' ? 'B' : 'A';

  for (const std::string& bad : {other_user, none_alg, flipped, std::string(""), std::string("a.b"),
                                 std::string("a.b.c.d"), token + "x"}) {
    EXPECT_FALSE(tokens.verify(bad)) << bad;
  }
  // A verifier holding a different secret must refuse a token this one issued.
  EXPECT_FALSE(AccessTokens(std::string(64, 'z'), clock).verify(token));
}

}  // namespace
}  // namespace lumra::service::auth
