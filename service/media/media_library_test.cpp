/*
 * Checks MediaLibrary against a temporary folder that the fixture fills before each test. Files
 * are found by path and by media key, with their bytes, content type and an ETag taken from the
 * content. A long list of paths must find nothing. The fixture also writes one file outside the
 * media folder and links to it twice, once as a file and once as a folder, so the refusals also
 * cover links. Each test builds its library after SetUp, because the constructor indexes the keys
 * only once.
 */
#include "service/media/media_library.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "service/auth/crypto.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service::media {
namespace {

namespace fs = std::filesystem;

// Parent folders are created first, so the set folder and the deeper a/b folder need no separate
// setup.
void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class MediaLibraryTest : public ::testing::Test {
 protected:
  testing::TempDir temp;
  fs::path root = temp.path() / "media";
  void SetUp() override {
    write(root / "set-a/baru_q0008.png", "gambar soal");
    write(root / "set-a/foto.jpg", "foto");
    write(root / "logo.png", "logo");
    write(root / "set-a/catatan.txt", "bukan gambar");
    write(root / "set-a/.tersembunyi.png", "tersembunyi");
    // This file sits two folders down, one more than kMaxSegments allows. It is refused by path,
    // and the constructor never indexes it, so it has no key either.
    write(root / "a/b/dalam.png", "terlalu dalam");
    write(temp.path() / "rahasia.png", "di luar folder");
    // Neither link gets into the index. The constructor skips symlinks, and the recursive iterator
    // does not descend into linked folders. read() refuses the file link through symlink_status
    // and the folder link through its walk over the parent folders.
    fs::create_symlink(temp.path() / "rahasia.png", root / "set-a/tautan.png");
    fs::create_directory_symlink(temp.path(), root / "luar");
  }
};

TEST_F(MediaLibraryTest, FindsFilesByPathAndByKeyWithTheirType) {
  MediaLibrary library(root);
  struct Case {
    std::string path;
    std::string bytes;
    std::string type;
  };
  const Case cases[] = {
      {"set-a/baru_q0008.png", "gambar soal", "image/png"},
      {"set-a/foto.jpg", "foto", "image/jpeg"},
      {"logo.png", "logo", "image/png"},
      {media_key("set-a/baru_q0008.png"), "gambar soal", "image/png"},
      {media_key("logo.png"), "logo", "image/png"},
  };
  for (const Case& c : cases) {
    auto file = library.find(c.path);
    ASSERT_TRUE(file) << c.path;
    EXPECT_EQ(file->bytes, c.bytes) << c.path;
    EXPECT_EQ(file->content_type, c.type) << c.path;
    // This is the same derivation read() uses: the first 32 hex digits of the content's SHA-256,
    // in quotes.
    EXPECT_EQ(file->etag, "\"" + crypto::hex(crypto::sha256(c.bytes)).substr(0, 32) + "\"")
        << c.path;
  }
}

TEST_F(MediaLibraryTest, KeyIsTheHashOfThePathWithItsExtension) {
  EXPECT_EQ(media_key("set-a/baru_q0008.png"),
            crypto::hex(crypto::sha256("set-a/baru_q0008.png")) + ".png");
  // 64 hex digits for the hash plus the four characters of ".jpg" give 68.
  EXPECT_EQ(media_key("x.jpg").size(), 64u + 4u);
}

TEST_F(MediaLibraryTest, RefusesEverythingThatIsNotAServedFileInsideTheFolder) {
  MediaLibrary library(root);
  const char* refused[] = {
      "",
      "set-a",
      "set-a/",
      "set-a/catatan.txt",
      "set-a/.tersembunyi.png",
      "set-a/tautan.png",  // a link leading out
      "luar/rahasia.png",  // a linked folder leading out
      "../rahasia.png",
      "set-a/../../rahasia.png",
      "./logo.png",
      "%2e%2e/rahasia.png",
      "set-a%2fbaru_q0008.png",
      "set-a\\baru_q0008.png",
      "set-a//baru_q0008.png",
      "/logo.png",
      "a/b/dalam.png",  // deeper than a set folder
      "set-a/baru_q0008.png/x",
      "set-a/tidak-ada.png",
      "0000000000000000000000000000000000000000000000000000000000000000.png",  // unknown key
  };
  // Each path fails a different check. '%' and '\\' are not segment characters. A doubled or
  // leading slash leaves an empty segment. A third segment goes past kMaxSegments. A well-formed
  // key that is not in the index finds nothing.
  for (const char* path : refused) EXPECT_FALSE(library.find(path)) << path;
  // A key only reaches files the index found inside the folder.
  EXPECT_FALSE(library.find(media_key("set-a/tautan.png")));
  // A key for an unserved type fails content_type_of, both as a key and as a plain path.
  EXPECT_FALSE(library.find(media_key("set-a/catatan.txt")));
}

TEST(MediaLibrary, AMissingFolderServesNothing) {
  // The constructor returns before indexing when the folder is missing. A path lookup still passes
  // the segment checks, but read() then fails at symlink_status.
  MediaLibrary library("/tidak/ada/folder/ini");
  EXPECT_EQ(library.key_count(), 0u);
  EXPECT_FALSE(library.find("logo.png"));
}

}  // namespace
}  // namespace lumra::service::media
