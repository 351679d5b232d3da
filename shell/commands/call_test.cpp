/*
 * Tests that parse_call records repeated keys exactly where they occur, as JSON pointer and key
 * pairs. It also checks that repeated_key_at answers only for the pointer asked about.
 */
#include "shell/commands/call.hpp"

#include <gtest/gtest.h>

namespace lumra::shell {
namespace {

using Repeats = std::set<std::pair<std::string, std::string>>;

Repeats repeats_of(const std::string& message) {
  auto call = parse_call(message);
  EXPECT_TRUE(call.ok()) << message;
  return call.ok() ? call->repeated_keys : Repeats{};
}

// For example, many_keys(2, "k0") gives {"k0":0,"k1":1,"k0":0}. With 40 keys, the object passes
// the sixteen-key linear search and is checked through the hash set.
std::string many_keys(int count, const std::string& last) {
  std::string object = "{";
  for (int i = 0; i < count; ++i)
    object += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return object + "\"" + last + "\":0}";
}

TEST(RepeatedKeys, FoundWhereTheyAreAndNowhereElse) {
  struct Case {
    std::string message;
    Repeats expected;
  } cases[] = {
      {R"({"cmd":"c","args":{"request":{"url":"a","method":"GET"}}})", {}},
      // The same key in sibling or nested objects is no repeat.
      {R"({"cmd":"c","args":{"a":{"url":1},"b":{"url":2,"x":{"url":3}}}})", {}},
      {R"({"cmd":"c","args":{"request":{"url":"a","url":"b"}}})", {{"/args/request", "url"}}},
      {R"({"cmd":"c","cmd":"d","args":{}})", {{"", "cmd"}}},
      // Keys are compared after unescaping; pointer components are escaped.
      {R"({"cmd":"c","args":{"a/b~c":{"u\u0072l":1,"url":2}}})", {{"/args/a~1b~0c", "url"}}},
      // Inside arrays the component can equal no key.
      {R"({"cmd":"c","args":{"list":[{"x":1,"x":2}]}})", {{"/args/list/\x01", "x"}}},
      // Past the few-keys search.
      {R"({"cmd":"c","args":)" + many_keys(40, "k7") + "}", {{"/args", "k7"}}},
      {R"({"cmd":"c","args":)" + many_keys(40, "k40") + "}", {}},
      {R"({"cmd":"c","args":{"h":{"a":1,"a":2,"b":1,"b":2}}})",
       {{"/args/h", "a"}, {"/args/h", "b"}}},
  };
  // Repeats compare as ordered sets, so an object with two repeated names must yield both pairs.
  for (const auto& c : cases) EXPECT_EQ(repeats_of(c.message), c.expected) << c.message;
}

TEST(RepeatedKeys, AskedForByPointer) {
  auto call = parse_call(R"({"cmd":"c","args":{"request":{"body":[],"body":[1]}}})");
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call->repeated_key_at("/args/request"), "body");
  EXPECT_EQ(call->repeated_key_at("/args"), std::nullopt);
}

}  // namespace
}  // namespace lumra::shell
