/*
 * Checks the encoding helpers against fixed expectations: SHA-256 digests compared as lowercase
 * hex, Base64 encoded and decoded in both the standard and URL-safe alphabets, each decoder
 * refusing malformed text, and two random buffers that must differ.
 */
#include <gtest/gtest.h>

#include "platform/core/base64.hpp"
#include "platform/core/random.hpp"
#include "platform/core/sha256.hpp"

namespace lumra::platform {
namespace {

// Two digits per byte, high nibble first, so 0xab becomes "ab", matching how published digests are
// written.
std::string hex(ByteView bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Sha256, KnownVectors) {
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

struct Base64Case {
  std::string plain, standard, url;
};

TEST(Base64, EncodesAndDecodesBothAlphabets) {
  // The standard column keeps '=' padding and the url column drops it; the last row yields the two
  // characters where the alphabets differ.
  const Base64Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"\xfb\xff\xbf", "+/+/", "-_-_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(as_bytes(c.plain)), c.standard) << c.plain;
    EXPECT_EQ(base64url_encode(as_bytes(c.plain)), c.url) << c.plain;
    EXPECT_EQ(base64_decode(c.standard), Bytes(c.plain.begin(), c.plain.end())) << c.standard;
    EXPECT_EQ(base64url_decode(c.url), Bytes(c.plain.begin(), c.plain.end())) << c.url;
  }
}

TEST(Base64, RefusesMalformedText) {
  for (const char* bad : {"Zg=", "Z===", "Zm9v YQ==", "Zm9*", "-_-_"}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
  // The URL decoder refuses padding and standard-alphabet characters, and a lone character cannot
  // complete a byte.
  for (const char* bad : {"Z", "Zg==", "+/+/", "Zm9v!"}) {
    EXPECT_FALSE(base64url_decode(bad)) << bad;
  }
}

TEST(Random, FillsDistinctBuffers) {
  auto a = random_bytes(32);
  auto b = random_bytes(32);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  // Two equal 32-byte draws would mean the source repeats itself; a chance match is negligible.
  EXPECT_NE(*a, *b);
}

}  // namespace
}  // namespace lumra::platform
