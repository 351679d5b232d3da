#include "service/server/compression.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

namespace lumra::service::server {
namespace {

// What a client does with the gzip form: inflate it back.
std::string gunzip(const std::string& bytes) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

TEST(Compression, AcceptEncodingDecidesWhetherGzipMayBeSent) {
  struct Case {
    const char* header;
    bool gzip;
  };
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
  EXPECT_LT(body->gzipped.size(), rows.size() / 4) << "repetitive JSON shrinks well";
  EXPECT_EQ(gunzip(body->gzipped), rows);

  auto small = SharedBody::make("application/json", R"({"success":true})");
  EXPECT_TRUE(small->gzipped.empty()) << "a small body goes out as it is";
  EXPECT_EQ(gunzip(gzip("")), "");
}

}  // namespace
}  // namespace lumra::service::server
