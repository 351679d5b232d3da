/*
 * Known-answer and round-trip checks for the crypto helpers.
 */
#include "service/auth/crypto.hpp"

#include <gtest/gtest.h>

namespace lumra::service::crypto {
namespace {

TEST(Crypto, Base64UrlRoundTripsEveryLength) {
  std::string bytes;
  // Lengths 0 to 69 cover every remainder modulo 3, so each tail case of the unpadded encoding is
  // exercised. The byte formula wraps across the whole byte range.
  for (int i = 0; i < 70; ++i) {
    auto decoded = base64url_decode(base64url_encode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
    bytes += static_cast<char>(i * 37 + 250);
  }
}

TEST(Crypto, Base64UrlKnownValuesAndRejects) {
  // These bytes land on the two characters where base64url differs from standard base64.
  EXPECT_EQ(base64url_encode("\xfb\xff"), "-_8");
  EXPECT_EQ(base64url_encode("hello"), "aGVsbG8");
  EXPECT_EQ(*base64url_decode("aGVsbG8="), "hello");
  EXPECT_FALSE(base64url_decode("aGVs+G8"));  // standard alphabet is not base64url
  // One character carries only six bits, which is less than a byte, so it cannot decode.
  EXPECT_FALSE(base64url_decode("a"));
  EXPECT_FALSE(base64url_decode("ab$d"));
}

TEST(Crypto, HmacSha256MatchesRfc4231) {
  EXPECT_EQ(hex(hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, RandomBytesDiffer) {
  EXPECT_EQ(random_bytes(32).size(), 32u);
  // Two 32-byte draws colliding is practically impossible, so inequality is expected.
  EXPECT_NE(random_bytes(32), random_bytes(32));
}

TEST(Crypto, ConstantTimeEquality) {
  EXPECT_TRUE(equal_constant_time("abc", "abc"));
  EXPECT_FALSE(equal_constant_time("abc", "abd"));
  EXPECT_FALSE(equal_constant_time("abc", "abcd"));
}

}  // namespace
}  // namespace lumra::service::crypto
