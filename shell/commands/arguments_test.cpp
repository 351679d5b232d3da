/*
 * Tests the argument readers by building full IPC messages, passing them through parse_call and
 * comparing the exact error texts, prefix included. They cover both ApiRequest forms, every
 * refused shape, how repeated keys elsewhere are treated, and the text reader's missing,
 * wrong-type and bytes-payload cases.
 */
#include "shell/commands/arguments.hpp"

#include <gtest/gtest.h>

namespace lumra::shell {
namespace {

// The key, cmd and args wrapper matches what the bridge posts. If parsing fails, the test is
// marked failed, but *call is still dereferenced.
Call parse(std::string_view args_json, std::string_view command = "api_request") {
  std::string message = R"({"key":"k","cmd":")" + std::string(command) + R"(","args":)" + std::string(args_json) + "}";
  auto call = parse_call(message);
  EXPECT_TRUE(call.ok()) << message;
  return std::move(*call);
}

// This mirrors invalid_args_text, so each expected text is the prefix followed by the inner
// reason.
std::string prefix(std::string_view key, std::string_view command = "api_request") {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
}

TEST(ApiRequestArgument, AcceptsTheObjectAndTheArrayForm) {
  // The object form carries an extra member that must be ignored. Both forms must produce the same
  // request, and headers keep their written order ("b" before "a").
  for (auto args : {R"({"request":{"url":"https://x/api/v1/a","method":"POST","headers":{"b":"2","a":"1"},"body":[0,255],"extra":1}})",
                    R"({"request":["https://x/api/v1/a","POST",{"b":"2","a":"1"},[0,255]]})"}) {
    auto request = read_api_request(parse(args));
    ASSERT_TRUE(request.ok()) << request.error();
    EXPECT_EQ(request->url, "https://x/api/v1/a");
    EXPECT_EQ(request->method, "POST");
    ASSERT_EQ(request->headers.size(), 2u);
    EXPECT_EQ(request->headers[0], (std::pair<std::string, std::string>{"b", "2"}));
    EXPECT_EQ(request->body, (std::vector<std::uint8_t>{0, 255}));
  }
}

TEST(ApiRequestArgument, RefusesEveryMalformedShapeWithTheDecoderDetail) {
  struct Case {
    const char* args;
    std::string expected;
  };
  // Each case checks one decoder path end to end. Examples include a missing key versus null, a
  // missing field, a duplicate field, a wrong kind per field, an out-of-range byte, a non-integer
  // byte and a wrong array length.
  const Case cases[] = {
      {R"({})", prefix("request") + "command api_request missing required key request"},
      {R"({"request":null})", prefix("request") + "invalid type: null, expected struct ApiRequest"},
      {R"({"request":"x"})", prefix("request") + "invalid type: string \"x\", expected struct ApiRequest"},
      {R"({"request":{"url":"u","method":"GET","headers":{}}})", prefix("request") + "missing field `body`"},
      {R"({"request":{"url":"u","url":"v","method":"GET","headers":{},"body":[]}})",
       prefix("request") + "duplicate field `url`"},
      {R"({"request":{"url":5,"method":"GET","headers":{},"body":[]}})",
       prefix("request") + "invalid type: integer `5`, expected a string"},
      {R"({"request":{"url":"u","method":"GET","headers":{"a":1},"body":[]}})",
       prefix("request") + "invalid type: integer `1`, expected a string"},
      {R"({"request":{"url":"u","method":"GET","headers":[],"body":[]}})",
       prefix("request") + "invalid type: sequence, expected a map"},
      {R"({"request":{"url":"u","method":"GET","headers":{},"body":[256]}})",
       prefix("request") + "invalid value: integer `256`, expected u8"},
      {R"({"request":{"url":"u","method":"GET","headers":{},"body":[-1]}})",
       prefix("request") + "invalid value: integer `-1`, expected u8"},
      {R"({"request":{"url":"u","method":"GET","headers":{},"body":[1.5]}})",
       prefix("request") + "invalid type: floating point `1.5`, expected u8"},
      {R"({"request":{"url":"u","method":"GET","headers":{},"body":"AAE="}})",
       prefix("request") + "invalid type: string \"AAE=\", expected a sequence"},
      {R"({"request":["u","GET",{}]})", prefix("request") + "invalid length 3, expected struct ApiRequest with 4 elements"},
  };
  for (const auto& c : cases) {
    auto request = read_api_request(parse(c.args));
    ASSERT_FALSE(request.ok()) << c.args;
    EXPECT_EQ(request.error(), c.expected) << c.args;
  }
}

TEST(ApiRequestArgument, RepeatedKeysElsewhereDoNotCountAgainstTheRecord) {
  // The repeated header sits at /args/request/headers and the repeated url at /args/other, so
  // neither matches /args/request. The parser keeps the last header value, "2".
  auto request = read_api_request(
      parse(R"({"request":{"url":"u","method":"GET","headers":{"a":"1","a":"2"},"body":[]},"other":{"url":1,"url":2}})"));
  ASSERT_TRUE(request.ok()) << request.error();
  ASSERT_EQ(request->headers.size(), 1u);
  EXPECT_EQ(request->headers[0].second, "2");
}

TEST(TextArgument, ReportsMissingWrongTypeAndBytesPayload) {
  // The four checks are: a plain success, a number where text is required, a null (a type error,
  // not a missing key), and a key that differs only in case (treated as missing).
  EXPECT_EQ(read_text_argument(parse(R"({"clientId":"abc"})", "oauth_google_begin"), "clientId").value(), "abc");
  EXPECT_EQ(read_text_argument(parse(R"({"clientId":7})", "oauth_google_begin"), "clientId").error(),
            prefix("clientId", "oauth_google_begin") + "invalid type: integer `7`, expected a string");
  EXPECT_EQ(read_text_argument(parse(R"({"attemptId":null})", "oauth_google_wait"), "attemptId").error(),
            prefix("attemptId", "oauth_google_wait") + "invalid type: null, expected a string");
  EXPECT_EQ(read_text_argument(parse(R"({"attemptid":"x"})", "oauth_google_wait"), "attemptId").error(),
            prefix("attemptId", "oauth_google_wait") + "command oauth_google_wait missing required key attemptId");

  // With a bytes member the call has no args, so the reader must name the bytes payload instead of
  // a missing key.
  auto bytes_call = parse_call(R"({"key":"k","cmd":"oauth_google_cancel","bytes":[1,2]})");
  ASSERT_TRUE(bytes_call.ok());
  EXPECT_EQ(read_text_argument(*bytes_call, "attemptId").error(),
            prefix("attemptId", "oauth_google_cancel") +
                "command oauth_google_cancel expected a value for key attemptId but the IPC call used a bytes payload");
}

}  // namespace
}  // namespace lumra::shell
