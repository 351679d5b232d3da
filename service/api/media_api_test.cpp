// The practice images over HTTPS: both addresses, the key form, caching and revalidation,
// and the paths that must not reach anything.
#include <gtest/gtest.h>

#include <fstream>

#include "service/media/media_library.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::TestService;

// Two 8-byte pieces, 16 bytes in all. The explicit lengths make `std::string` keep every byte,
// including the zero byte, so the body comparisons below are byte-exact.
const std::string kImage = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0gambar\xff", 8);

// `SetUp` writes one image and one text file into the `spasial` folder before the service starts,
// and points `media_dir` at the temporary directory.
class MediaApi : public ::testing::Test {
 protected:
  testing::TempDir media;
  std::unique_ptr<TestService> service;

  void SetUp() override {
    std::filesystem::create_directories(media.path() / "spasial");
    std::ofstream(media.path() / "spasial/baru_q0008.png", std::ios::binary) << kImage;
    std::ofstream(media.path() / "spasial/catatan.txt") << "teks";
    service = std::make_unique<TestService>([this](Settings& s) { s.media_dir = media.path(); });
  }
};

// The same file is reached by its folder path and by its key, each under the `/media/` prefix and
// the API's media prefix, four addresses in all. Every one must give the same bytes and the same
// caching and safety headers.
TEST_F(MediaApi, ServesTheImageUnderEveryAddressWithLongCaching) {
  auto http = service->client();
  // The key is computed from the path relative to the media folder, and the two key addresses use
  // it as a single path segment.
  const std::string key = media::media_key("spasial/baru_q0008.png");
  const std::vector<std::string> paths{"/media/spasial/baru_q0008.png",
                                       "/api/v1/media/spasial/baru_q0008.png",
                                       "/api/v1/media/" + key, "/media/" + key};
  for (const std::string& path : paths) {
    auto reply = http.get(path);
    ASSERT_EQ(reply.status, 200) << path;
    EXPECT_EQ(reply.body, kImage) << path;
    EXPECT_EQ(reply.header("content-type"), "image/png") << path;
    EXPECT_EQ(reply.header("cache-control"), "public, max-age=31536000, immutable") << path;
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff") << path;
    EXPECT_TRUE(reply.header("etag").value_or("").starts_with("\"")) << path;
    EXPECT_TRUE(reply.header("last-modified").value_or("").ends_with(" GMT")) << path;
  }
}

// The first plain GET records the ETag and Last-Modified values, and each case then replays them
// in conditional headers.
TEST_F(MediaApi, RevalidationAnswersNotModifiedOnlyWhenTheCopyIsCurrent) {
  auto http = service->client();
  auto first = http.get("/media/spasial/baru_q0008.png");
  std::string etag = *first.header("etag");
  std::string modified = *first.header("last-modified");
  struct Case {
    std::vector<std::string> headers;
    long status;
  };
  // Traces: a list of `"lain"` followed by the real tag gives 304 because one entry matches. A
  // 2000 date is older than the file, so the result is 200. An unparseable date also gives 200. In
  // the last case the date alone would give 304, but the mismatched tag makes it 200.
  const Case cases[] = {
      {{"If-None-Match: " + etag}, 304},
      {{"If-None-Match: W/" + etag}, 304},
      {{"If-None-Match: \"lain\", " + etag}, 304},
      {{"If-None-Match: *"}, 304},
      {{"If-None-Match: \"lain\""}, 200},
      {{"If-Modified-Since: " + modified}, 304},
      {{"If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT"}, 200},
      {{"If-Modified-Since: bukan tanggal"}, 200},
      // The tag decides when both are sent.
      {{"If-None-Match: \"lain\"", "If-Modified-Since: " + modified}, 200},
  };
  for (const Case& c : cases) {
    auto reply = http.get("/media/spasial/baru_q0008.png", c.headers);
    EXPECT_EQ(reply.status, c.status) << c.headers.front();
    // A 304 carries an empty body but still repeats the same ETag.
    EXPECT_EQ(reply.body, c.status == 304 ? "" : kImage) << c.headers.front();
    EXPECT_EQ(reply.header("etag"), etag) << c.headers.front();
  }
}

// A real file is placed in the service's data directory, outside the media folder. The escape
// paths below therefore point at something that exists.
TEST_F(MediaApi, NoListingNoEscapeNoOtherFiles) {
  std::ofstream(service->data_dir() / "rahasia.png") << "data layanan";
  auto http = service->client();
  // These cover directory paths with and without a trailing slash, a non-image file in the media
  // folder, raw and percent-encoded `..`, an encoded slash, and a missing image. Each must give
  // 404 with the `NOT_FOUND` code.
  const char* refused[] = {
      "/media/",
      "/media/spasial",
      "/media/spasial/",
      "/api/v1/media/spasial/",
      "/media/spasial/catatan.txt",
      "/media/../rahasia.png",
      "/media/spasial/../../rahasia.png",
      "/media/%2e%2e/rahasia.png",
      "/media/spasial/%2e%2e%2frahasia.png",
      "/media/spasial%2fbaru_q0008.png",
      "/media/spasial/baru_q0009.png",
  };
  for (const char* path : refused) {
    auto reply = http.get(path);
    EXPECT_EQ(reply.status, 404) << path;
    EXPECT_EQ(reply.code(), "NOT_FOUND") << path;
  }
  // Only GET routes exist for media, so a POST to a real image path answers 405.
  EXPECT_EQ(http.post("/media/spasial/baru_q0008.png", "{}").status, 405);
}

}  // namespace
}  // namespace lumra::service
