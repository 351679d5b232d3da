/*
 * Checks the Accept-Encoding decisions against a table of headers. It also checks that a large
 * body gets a gzip form that inflates back to the exact bytes, while a small body gets none.
 */
#include "service/server/compression.hpp"

#include <gtest/gtest.h>

#include "service/server/testing/gunzip.hpp"

namespace lumra::service::server {
namespace {

using testing::gunzip;

TEST(Compression, AcceptEncodingDecidesWhetherGzipMayBeSent) {
  struct Case {
    const char* header;
    bool gzip;
  };
  // "gzipped" is refused because same_letters requires equal length, so a prefix match is not
  // enough.
  const Case cases[] = {
      {"", false},
      {"gzip", true},
      {"GZip", true},
      {"deflate, gzip;q=1.0, br", true},
      {"gzip;q=0.5", true},
      {"x-gzip", true},
      {"gzip;q=0", false},
      {"gzip; q=0.000", false},
      {"identity", false},
      {"br, deflate", false},
      {"*", true},
      {"*;q=0", false},
      {"gzip;q=0, *", false},  // named and refused: "*" does not bring it back
      {"*;q=0, gzip", true},
      {"gzipped", false},
  };
  for (const auto& c : cases) EXPECT_EQ(accepts_gzip(c.header), c.gzip) << c.header;
}

TEST(Compression, ALargeBodyGetsAGzipFormThatInflatesToTheSameBytes) {
  std::string rows = "[";
  for (int i = 0; i < 1000; ++i) {
    rows += R"({"user_id":)" + std::to_string(i) + R"(,"display_name":"Peserta )" +
            std::to_string(i) + R"("},)";
  }
  rows += "]";
  auto body = SharedBody::make("application/json; charset=utf-8", rows);
  EXPECT_EQ(body->plain, rows);
  EXPECT_EQ(body->type, "application/json; charset=utf-8");
  ASSERT_FALSE(body->gzipped.empty());
  // The 1000 rows repeat the same keys, so a ratio under one quarter is expected even at level 1.
  EXPECT_LT(body->gzipped.size(), rows.size() / 4) << "repetitive JSON shrinks well";
  EXPECT_EQ(gunzip(body->gzipped), rows);

  auto small = SharedBody::make("application/json", R"({"success":true})");
  // This 17-byte body is below kSmallestCompressed.
  EXPECT_TRUE(small->gzipped.empty()) << "a small body goes out as it is";
  // Empty input still yields a complete gzip stream that inflates to nothing.
  EXPECT_EQ(gunzip(gzip("")), "");
}

}  // namespace
}  // namespace lumra::service::server
