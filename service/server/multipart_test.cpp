// The streaming multipart reader: the same form read whole or a byte at a time, a file bounded
// while it is read, and forms that break the format.
#include "service/server/multipart.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumra::service::server {
namespace {

const std::string kBoundary = "----lumraBoundary7MA4YWxk";

std::string form(const std::string& file_content, const std::string& jumlah = "10") {
  return "--" + kBoundary + "\r\n" + "Content-Disposition: form-data; name=\"jumlah\"\r\n\r\n" +
         jumlah + "\r\n" + "--" + kBoundary + "\r\n" +
         "Content-Disposition: form-data; name=\"berkas\"; filename=\"C:\\\\catatan\\\\bab "
         "\\\"2\\\".txt\"\r\n"
         "Content-Type: text/plain\r\n\r\n" +
         file_content + "\r\n--" + kBoundary + "\r\n" +
         "Content-Disposition: form-data; name=\"fokus\"\r\n\r\n\r\n--" + kBoundary + "--\r\n";
}

MultipartForm::Limits limits(std::uint64_t file_bytes) {
  MultipartForm::Limits limits;
  limits.max_file_bytes = file_bytes;
  return limits;
}

TEST(Multipart, TheSameFormWhateverThePiecesItArrivesIn) {
  // The file holds what looks like a boundary but is not one.
  const std::string content =
      "baris satu\r\n--" + kBoundary.substr(0, 10) + " bukan batas\r\n\r\n--";
  const std::string body = form(content);
  for (std::size_t piece :
       {body.size(), std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
    MultipartForm reader(kBoundary, limits(1024), std::filesystem::temp_directory_path());
    for (std::size_t at = 0; at < body.size(); at += piece)
      reader.feed(std::string_view(body).substr(at, piece));
    reader.finish();
    ASSERT_EQ(reader.failure(), MultipartForm::Failure::none) << "pieces of " << piece;
    EXPECT_EQ(reader.fields().at("jumlah"), "10");
    EXPECT_EQ(reader.fields().at("fokus"), "");
    auto* file = reader.file("berkas");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->file_name, "bab \"2\".txt");  // the last path segment only
    EXPECT_EQ(file->content_type, "text/plain");
    EXPECT_EQ(file->size, content.size());
    EXPECT_EQ(file->content->read_all(), content) << "pieces of " << piece;
  }
}

TEST(Multipart, TheFileLimitIsExactAndTheTemporaryFileGoes) {
  const std::string exact(1000, 'x');
  MultipartForm fits(kBoundary, limits(1000), std::filesystem::temp_directory_path());
  fits.feed(form(exact));
  fits.finish();
  EXPECT_EQ(fits.failure(), MultipartForm::Failure::none);
  ASSERT_NE(fits.file("berkas"), nullptr);
  EXPECT_EQ(fits.file("berkas")->size, 1000u);

  std::filesystem::path kept;
  {
    MultipartForm over(kBoundary, limits(999), std::filesystem::temp_directory_path());
    const std::string body = form(exact);
    over.feed(body.substr(0, 300));
    ASSERT_NE(over.file("berkas"), nullptr);
    kept = over.file("berkas")->content->path();
    EXPECT_TRUE(std::filesystem::exists(kept));
    over.feed(body.substr(300));
    over.finish();
    EXPECT_EQ(over.failure(), MultipartForm::Failure::file_too_large);
    EXPECT_EQ(over.file("berkas"), nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(Multipart, BrokenFormsAreRefused) {
  struct Case {
    const char* name;
    std::string body;
    MultipartForm::Failure failure;
  };
  const std::string start = "--" + kBoundary + "\r\n";
  const Case cases[] = {
      {"no closing boundary", start + "Content-Disposition: form-data; name=\"a\"\r\n\r\nx",
       MultipartForm::Failure::malformed},
      {"no boundary at all", "just text", MultipartForm::Failure::malformed},
      {"part without a name",
       start + "Content-Disposition: form-data\r\n\r\nx\r\n--" + kBoundary + "--",
       MultipartForm::Failure::malformed},
      {"not form-data",
       start + "Content-Disposition: attachment; name=\"a\"\r\n\r\nx\r\n--" + kBoundary + "--",
       MultipartForm::Failure::malformed},
      {"headers never end",
       start + "Content-Disposition: form-data; name=\"a\"\r\n" + std::string(9000, 'h'),
       MultipartForm::Failure::malformed},
      {"field too long",
       start + "Content-Disposition: form-data; name=\"fokus\"\r\n\r\n" + std::string(5000, 'f') +
           "\r\n--" + kBoundary + "--",
       MultipartForm::Failure::field_too_large},
  };
  for (const auto& c : cases) {
    MultipartForm reader(kBoundary, limits(100), std::filesystem::temp_directory_path());
    reader.feed(c.body);
    reader.finish();
    EXPECT_EQ(reader.failure(), c.failure) << c.name;
  }
  std::string many;
  for (int i = 0; i < 20; ++i)
    many +=
        start + "Content-Disposition: form-data; name=\"f" + std::to_string(i) + "\"\r\n\r\nx\r\n";
  MultipartForm reader(kBoundary, limits(100), std::filesystem::temp_directory_path());
  reader.feed(many + "--" + kBoundary + "--");
  EXPECT_EQ(reader.failure(), MultipartForm::Failure::too_many_parts);
}

TEST(Multipart, BoundaryComesFromTheContentType) {
  EXPECT_EQ(multipart_boundary("multipart/form-data; boundary=abc"), "abc");
  EXPECT_EQ(multipart_boundary("Multipart/Form-Data; charset=utf-8; boundary=\"a b;c\""), "a b;c");
  EXPECT_FALSE(multipart_boundary("application/json"));
  EXPECT_FALSE(multipart_boundary("multipart/mixed; boundary=abc"));
  EXPECT_FALSE(multipart_boundary("multipart/form-data"));
  EXPECT_FALSE(multipart_boundary("multipart/form-data; boundary=" + std::string(71, 'b')));
}

}  // namespace
}  // namespace lumra::service::server
