#include "shell/assets/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace lumra::shell {
namespace {

std::string_view type_of(std::string_view key, const std::string& bytes) {
  return content_type_for(key, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

struct TypeCase {
  const char* key;
  std::string bytes;
  const char* type;
};

TEST(ContentType, SniffsBinarySignaturesThenUsesTheExtension) {
  using namespace std::string_literals;
  const TypeCase cases[] = {
      {"/index.html", "<!doctype html>", "text/html"},
      {"/assets/index-a.js", "export {};", "text/javascript"},
      {"/assets/index-a.css", "body{}", "text/css"},
      {"/lumra-logo.svg", "<svg/>", "image/svg+xml"},
      {"/LOGO.SVG", "<svg/>", "image/svg+xml"},
      {"/favicon.ico", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
      {"/a/KaTeX_Main-Regular.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
      {"/a/KaTeX_Main-Regular.woff2", "wOF2\0\1\0\0"s, "application/font-woff"},
      {"/a/KaTeX_Main-Regular.ttf", "\0\1\0\0\0\x0c"s, "application/font-sfnt"},
      // content wins over a misleading name
      {"/picture.css", "\x89PNG\r\n\x1a\nrest"s, "image/png"},
      {"/photo.webp", "RIFF\0\0\0\0WEBPVP8 "s, "image/webp"},
      {"/not-webp.bin", "XXXX\0\0\0\0WEBP"s, "text/html"},
      // no dot or an unknown extension counts as a page
      {"/katalog", "anything", "text/html"},
      {"/data.unknownext", "anything", "text/html"},
      {"/folder.d/file", "anything", "text/html"},
      {"/empty.js", "", "text/javascript"},
  };
  for (const auto& c : cases) EXPECT_EQ(type_of(c.key, c.bytes), c.type) << c.key;
}

TEST(ContentType, SvgIsNeverSniffed) {
  // An SVG whose first bytes happen to look like a PNG still goes by its extension.
  EXPECT_EQ(type_of("/x.svg", std::string("\x89PNG\r\n\x1a\n")), "image/svg+xml");
}

}  // namespace
}  // namespace lumra::shell
