/*
 * Feeds scripted byte streams to read_request_head and checks acceptance at and just past each
 * limit. Every case runs in several chunk sizes so that lines split across refills are covered.
 * Further tests check the returned line, that no body byte is pulled from the source, and that a
 * failing source refuses the head.
 */
#include "signin/request_head.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumra::oauth {
namespace {

// Hands out the bytes `chunk` at a time, then the end of input or a failure.
class ScriptedSource : public ByteSource {
 public:
  ScriptedSource(std::string bytes, std::size_t chunk, bool fail_at_end = false)
      : bytes_(std::move(bytes)), chunk_(chunk), fail_at_end_(fail_at_end) {}

  long read_some(char* buffer, std::size_t capacity) override {
    // Once every byte is handed out, each later call returns end of input, or -1 when the source
    // is set to fail.
    if (at_ == bytes_.size()) return fail_at_end_ ? -1 : 0;
    // Each read gives the smallest of the caller's room, the chunk size and the bytes left.
    std::size_t n = std::min({capacity, chunk_, bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, n, buffer);
    at_ += n;
    return static_cast<long>(n);
  }
  std::size_t consumed() const { return at_; }

 private:
  std::string bytes_;
  std::size_t chunk_;
  bool fail_at_end_;
  std::size_t at_ = 0;
};

// A line of exactly `size` bytes: `prefix`, filler and the line end.
std::string line_of(std::size_t size, std::string prefix = "X-Pad: ", std::string end = "\r\n") {
  // Filler is size minus prefix and end: line_of(4096) is the 7 prefix bytes, 4087 'a' and the
  // two-byte end. size must be at least 9.
  return prefix + std::string(size - prefix.size() - end.size(), 'a') + end;
}

std::string request_line_of(std::size_t size) {
  std::string start = "GET /?q=";
  std::string end = " HTTP/1.1\r\n";
  // The start takes 8 bytes and the end 11, so request_line_of(8192) carries 8173 'a'.
  return start + std::string(size - start.size() - end.size(), 'a') + end;
}

TEST(RequestHead, LimitsTable) {
  const std::string get = "GET / HTTP/1.1\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool accepted;
  };
  // Only "\r\n" or "\n" ends the head. In the last case "\r\r\n" is an ordinary three-byte header
  // line, and the "\r\n" after it is the blank line.
  const Case cases[] = {
      {"plain request", get + "Host: 127.0.0.1\r\n\r\n", true},
      {"no headers", get + "\r\n", true},
      {"bare line feeds", "GET / HTTP/1.1\nHost: x\n\n", true},
      {"request line of 8192 bytes", request_line_of(8192) + "\r\n", true},
      {"request line of 8193 bytes", request_line_of(8193) + "\r\n", false},
      {"8193 bytes and no line feed", std::string(8193, 'G'), false},
      {"header line of 4096 bytes", get + line_of(4096) + "\r\n", true},
      {"header line of 4097 bytes", get + line_of(4097) + "\r\n", false},
      {"peer stops before the blank line", get + "Host: x\r\n", false},
      {"peer stops mid header", get + "Host: x", false},
      {"nothing at all", "", false},
      {"invalid UTF-8 in the request line", "GET /\xFF HTTP/1.1\r\n\r\n", false},
      {"invalid UTF-8 in a header", get + "X-A: \xC3\x28\r\n\r\n", false},
      {"UTF-8 header", get + "X-A: \xC3\xA9\r\n\r\n", true},
      {"carriage return alone is no blank line", get + "\r\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    // A chunk of 1 forces a refill for every byte, 7 splits lines at uneven places, and 8192 fills
    // the whole buffer in one read.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, kReadBufferBytes}) {
      ScriptedSource source(c.bytes, chunk);
      EXPECT_EQ(read_request_head(source).has_value(), c.accepted) << c.name << ", chunk " << chunk;
    }
  }
}

// Builds a head whose request line, header lines and blank line add up to `total` bytes.
std::string head_of_total(std::size_t total, std::string blank) {
  std::string head = "GET / HTTP/1.1\r\n";
  // The request line is 16 bytes. A total of 16,384 with a "\r\n" blank line therefore leaves
  // 16,366 bytes for header lines.
  std::size_t left = total - head.size() - blank.size();
  while (left > 0) {
    std::size_t size = std::min<std::size_t>(left, 4000);
    // For 16,366 this takes 4000 four times and then 366 whole. A remainder of 1 to 15 after a
    // piece would make a line too short for line_of's 9 fixed bytes, so 16 bytes move into it.
    if (left - size > 0 && left - size < 16) size -= 16;  // keep every line long enough
    head += line_of(size);
    left -= size;
  }
  return head + blank;
}

TEST(RequestHead, TotalMayReachExactly16384WithTheBlankLine) {
  struct Case {
    std::size_t total;
    std::string blank;
    bool accepted;
  };
  const Case cases[] = {
      {16384, "\r\n", true},   // headers end at 16,382
      {16384, "\n", true},     // headers end at 16,383
      {16385, "\r\n", false},  // headers end at 16,383, the blank line takes it over
      {16386, "\r\n", false},  // headers reach 16,384 before the blank line
  };
  for (const auto& c : cases) {
    std::string head = head_of_total(c.total, c.blank);
    ASSERT_EQ(head.size(), c.total);
    // Chunks of 1000 bytes make refills land in the middle of lines.
    ScriptedSource source(head, 1000);
    EXPECT_EQ(read_request_head(source).has_value(), c.accepted) << c.total;
  }
}

TEST(RequestHead, ReturnsTheRequestLineAndReadsNoBody) {
  std::string head = "GET /?state=s HTTP/1.0\r\nHost: x\r\n\r\n";
  ScriptedSource source(head + "body that must stay unread", 1);
  auto line = read_request_head(source);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line, "GET /?state=s HTTP/1.0\r\n");
  // With one-byte chunks the reader refills only when its buffer is empty, so the source's count
  // stops exactly at the blank line's line feed.
  EXPECT_EQ(source.consumed(), head.size());
}

TEST(RequestHead, AFailingSourceRefusesTheHead) {
  // The source fails instead of ending, so the reader gets -1 while it looks for the blank line.
  ScriptedSource source("GET / HTTP/1.1\r\nHost: x\r\n", 4, /*fail_at_end=*/true);
  EXPECT_FALSE(read_request_head(source));
}

}  // namespace
}  // namespace lumra::oauth
