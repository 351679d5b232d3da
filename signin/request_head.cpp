/*
 * LineReader refills its buffer from the source only once the buffer is drained, so bytes after a
 * line feed wait in the buffer for the next call. read_request_head drives one reader over the
 * request line and then over header lines until a blank line. It checks each line's length and
 * UTF-8, and the running total.
 */
#include "signin/request_head.hpp"

#include <algorithm>
#include <cstring>

#include "signin/urlencoded.hpp"

namespace lumra::oauth {

bool LineReader::read_line(std::string& line, std::size_t limit) {
  std::size_t taken = 0;
  while (taken < limit) {
    if (begin_ == end_) {
      long got = source_.read_some(buffer_.data(), buffer_.size());
      if (got < 0) return false;
      if (got == 0) return true;
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    std::size_t span = std::min(end_ - begin_, limit - taken);
    const char* start = buffer_.data() + begin_;
    const void* newline = std::memchr(start, '\n', span);
    // Cutting the span at the line feed leaves everything after it buffered for the next line.
    if (newline != nullptr) span = static_cast<const char*>(newline) - start + 1;
    line.append(start, span);
    begin_ += span;
    taken += span;
    if (newline != nullptr) return true;
  }
  return true;
}

std::optional<std::string> read_request_head(ByteSource& source) {
  LineReader reader(source);
  std::string request_line;
  // One byte over the limit is read so that an over-long line can be told from a full one.
  if (!reader.read_line(request_line, kMaxRequestLine + 1)) return std::nullopt;
  if (request_line.size() > kMaxRequestLine || !is_valid_utf8(request_line)) return std::nullopt;

  std::size_t total = request_line.size();
  for (;;) {
    std::string line;
    if (!reader.read_line(line, kMaxHeaderLine + 1)) return std::nullopt;
    if (line.empty() || line.size() > kMaxHeaderLine || !is_valid_utf8(line)) return std::nullopt;
    total += line.size();
    if (line == "\r\n" || line == "\n") break;
    // A non-blank line that brings the total to 16,384 leaves no room for even a one-byte blank
    // line, so reading stops here. The check after the loop catches a blank line that crosses the
    // limit, such as 16,383 plus two bytes.
    if (total >= kMaxHead) return std::nullopt;
  }
  if (total > kMaxHead) return std::nullopt;
  return request_line;
}

}  // namespace lumra::oauth
