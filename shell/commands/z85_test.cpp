/*
 * Checks z85_encode and z85_decode against a known vector and against bad lengths and characters.
 * It also checks that make_invocation_key yields fresh 20-character Z85 keys and that
 * invocation_key_matches accepts only an exact copy.
 */
#include "shell/commands/z85.hpp"

#include <gtest/gtest.h>

#include "shell/commands/invocation_key.hpp"

namespace lumra::shell {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  const std::vector<std::uint8_t> bytes = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
  EXPECT_EQ(z85_decode("HelloWorld"), bytes);
}

TEST(Z85, RefusesLengthsThatAreNotWholeGroups) {
  const std::vector<std::uint8_t> three = {1, 2, 3};
  EXPECT_FALSE(z85_encode(three));
  // Four characters is not a whole five-character group.
  EXPECT_FALSE(z85_decode("Hell"));
  EXPECT_FALSE(z85_decode("Hell~"));  // '~' is outside the alphabet
  EXPECT_FALSE(z85_decode("%%%%%"));  // above 2^32
}

TEST(InvocationKey, IsTwentyCharactersOfSixteenFreshBytes) {
  const std::string first = make_invocation_key().value();
  const std::string second = make_invocation_key().value();
  // 16 bytes are four groups of four, each encoded as five characters, which gives 20.
  ASSERT_EQ(first.size(), 20u);
  ASSERT_EQ(z85_decode(first)->size(), 16u);
  // Two keys in a row differing is the only freshness check made here.
  EXPECT_NE(first, second);
}

TEST(InvocationKey, MatchesOnlyTheExactKey) {
  // A key one character short fails, and so does a difference in letter case alone; even two
  // identical empty strings do not match.
  EXPECT_TRUE(invocation_key_matches("abcdefghij0123456789", "abcdefghij0123456789"));
  EXPECT_FALSE(invocation_key_matches("abcdefghij0123456789", "abcdefghij012345678"));
  EXPECT_FALSE(invocation_key_matches("abcdefghij0123456789", "Abcdefghij0123456789"));
  EXPECT_FALSE(invocation_key_matches("abcdefghij0123456789", ""));
  EXPECT_FALSE(invocation_key_matches("", ""));
}

}  // namespace
}  // namespace lumra::shell
