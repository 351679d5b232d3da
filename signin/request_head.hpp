// Reads one HTTP/1.x request head within fixed limits and hands back its request line. Header
// contents are never interpreted and no body is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumra::oauth {

inline constexpr std::size_t kReadBufferBytes = 8192;
inline constexpr std::size_t kMaxRequestLine = 8192;  // including its line end
inline constexpr std::size_t kMaxHeaderLine = 4096;   // including its line end
inline constexpr std::size_t kMaxHead = 16384;        // request line, header lines, blank line

// Where the bytes come from. read_some returns the count read (at most `capacity`), 0 when the
// peer has finished sending, and a negative value on failure (a time-out included).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual long read_some(char* buffer, std::size_t capacity) = 0;
};

// An 8,192-byte buffer over a source, handing out lines.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source), buffer_(kReadBufferBytes) {}

  // Appends to `line` up to and including the first line feed, taking at most `limit` bytes;
  // fewer when the peer stops sending. False when the source fails.
  bool read_line(std::string& line, std::size_t limit);

 private:
  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// The request line with its line end, or nothing when the head is refused: a read failure,
// text that is not UTF-8, a line over its limit, a peer that stopped before the blank line, or
// a head over 16,384 bytes.
std::optional<std::string> read_request_head(ByteSource& source);

}  // namespace lumra::oauth
