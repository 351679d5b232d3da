/*
 * Checks the record text exactly: the field order, header escaping, an empty response, and that
 * every byte value reads back as the same number.
 */
#include "shell/commands/records.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace lumra::shell {
namespace {

// The second header holds a quote, a newline and a two-byte UTF-8 sequence: the quote and newline
// come out escaped, and the UTF-8 bytes pass through unchanged.
TEST(ApiResponseRecord, WritesStatusHeadersAndBodyInOrder) {
  network::ApiResponse response;
  response.status = 201;
  response.headers = {{"content-type", "application/json"}, {"x-note", "a \"b\"\n\xc3\xa9"}};
  response.body = {0, 9, 10, 99, 100, 255};
  EXPECT_EQ(serialize(response),
            R"({"status":201,"headers":{"content-type":"application/json","x-note":"a \"b\"\n)"
            "\xc3\xa9"
            R"("},"body":[0,9,10,99,100,255]})");
}

TEST(ApiResponseRecord, EmptyAnswer) {
  network::ApiResponse response;
  response.status = 204;
  EXPECT_EQ(serialize(response), R"({"status":204,"headers":{},"body":[]})");
}

// Three rounds of 0..255 exercise every table entry, each following every one- to three-digit
// length, and the body is read back through a real JSON parser.
TEST(ApiResponseRecord, EveryByteValueReadsBackAsItself) {
  network::ApiResponse response;
  response.status = 200;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 256; ++i) response.body.push_back(std::uint8_t(i));
  }
  const auto parsed = boost::json::parse(serialize(response));
  const auto& body = parsed.at("body").as_array();
  ASSERT_EQ(body.size(), response.body.size());
  for (std::size_t i = 0; i < body.size(); ++i)
    EXPECT_EQ(body[i].as_int64(), response.body[i]) << "at " << i;
}

}  // namespace
}  // namespace lumra::shell
