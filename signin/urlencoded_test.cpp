/*
 * Pins the serializer's byte set and the order it joins pairs in, and the parser's splitting and
 * escape handling. Also checks its U+FFFD replacement at maximal subparts, a round trip through
 * both, and is_valid_utf8 against the same decoder.
 */
#include "signin/urlencoded.hpp"

#include <gtest/gtest.h>

namespace lumra::oauth {
namespace {

TEST(FormUrlencode, WritesTheWhatwgByteSet) {
  struct Case {
    std::string value;
    std::string encoded;
  };
  // '~' and !'() are percent-encoded; among punctuation only *-._ pass through unchanged.
  const Case cases[] = {
      {"a b", "a+b"},
      {"a+b", "a%2Bb"},
      {"*-._", "*-._"},
      {"~!'()", "%7E%21%27%28%29"},
      {"AZaz09", "AZaz09"},
      {"http://127.0.0.1:8080/", "http%3A%2F%2F127.0.0.1%3A8080%2F"},
      {"\xC3\xA9", "%C3%A9"},                // é
      {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},  // 😀
      {"a=b&c", "a%3Db%26c"},
      {"%", "%25"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Each value is checked both as a value and as a name, since both go through the same encoder.
    EXPECT_EQ(form_urlencode({{"k", c.value}}), "k=" + c.encoded) << c.value;
    EXPECT_EQ(form_urlencode({{c.value, "v"}}), c.encoded + "=v") << c.value;
  }
}

TEST(FormUrlencode, JoinsPairsInOrder) {
  EXPECT_EQ(form_urlencode({{"b", "2"}, {"a", "1"}, {"b", "3"}}), "b=2&a=1&b=3");
  EXPECT_EQ(form_urlencode({}), "");
}

TEST(FormUrldecode, DecodesTheWhatwgCases) {
  struct Case {
    std::string input;
    FormPairs pairs;
  };
  // Lower-case hex is accepted on input ("%2b"), raw UTF-8 bytes pass unchanged, and broken
  // escapes stay literal.
  const Case cases[] = {
      {"a=b&c=d", {{"a", "b"}, {"c", "d"}}},
      {"a+b=c+d", {{"a b", "c d"}}},
      {"a%2Bb=%2b", {{"a+b", "+"}}},
      {"k=%C3%A9", {{"k", "\xC3\xA9"}}},
      {"k=\xC3\xA9", {{"k", "\xC3\xA9"}}},
      {"k=%zz%4%", {{"k", "%zz%4%"}}},
      {"k=%%41", {{"k", "%A"}}},
      {"k", {{"k", ""}}},
      {"=v", {{"", "v"}}},
      {"k=a=b", {{"k", "a=b"}}},
      {"&&a=1&&", {{"a", "1"}}},
      {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},
      {"", {}},
      {"*-._=~", {{"*-._", "~"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(form_urldecode(c.input), c.pairs) << c.input;
}

TEST(FormUrldecode, ReplacesInvalidUtf8WithReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string input;
    std::string value;
  };
  // Counts follow maximal subparts. A valid but truncated prefix is one replacement. A byte
  // outside the allowed second-byte range ends the sequence and is then read again as a lead byte,
  // as in the surrogate and above-U+10FFFF cases.
  const Case cases[] = {
      {"%FF", fffd},
      {"a%C3", "a" + fffd},                         // cut short at the end
      {"%C3A", fffd + "A"},                         // cut short by an ASCII byte, which survives
      {"%E2%82", fffd},                             // one maximal subpart, one replacement
      {"%ED%A0%80", fffd + fffd + fffd},            // a surrogate
      {"%C0%AF", fffd + fffd},                      // an overlong slash
      {"%F4%90%80%80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"%E2%82%AC", "\xE2\x82\xAC"},                // €, valid
  };
  for (const auto& c : cases) {
    auto pairs = form_urldecode("k=" + c.input);
    ASSERT_EQ(pairs.size(), 1u) << c.input;
    EXPECT_EQ(pairs[0].second, c.value) << c.input;
  }
}

TEST(FormUrldecode, ReadsBackWhatTheSerializerWrote) {
  FormPairs pairs = {{"redirect_uri", "http://127.0.0.1:49152/"},
                     {"scope", "openid email profile"},
                     {"x y", "a+b&c=d%e\xC3\xA9"},
                     {"", ""}};
  // The pairs hold characters the serializer escapes, plus an empty name and value. The round trip
  // is exact only if encoding and decoding agree on all of them.
  EXPECT_EQ(form_urldecode(form_urlencode(pairs)), pairs);
}

TEST(Utf8, ValidityMatchesTheDecoder) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("GET / HTTP/1.1\r\n"));
  // The last three bytes are U+FFFD itself, which is valid when it is written out.
  EXPECT_TRUE(is_valid_utf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD"));
  EXPECT_FALSE(is_valid_utf8("\xC3"));
  EXPECT_FALSE(is_valid_utf8("\x80"));
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));
  // F5 can never start a sequence, so the bytes after it are each invalid as well.
  EXPECT_FALSE(is_valid_utf8("\xF5\x80\x80\x80"));
}

}  // namespace
}  // namespace lumra::oauth
