// Test-only helpers: a raw-socket client playing the browser, a response splitter, an alphabet
// check and a count of the process's open descriptors.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumra::oauth {

// Accepts only the 64 base64url characters with no '=' padding; an empty string passes.
inline bool is_base64url(std::string_view text) {
  for (char c : text) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// A connected client socket, or -1 with errno set (ECONNREFUSED once the port is closed).
inline int connect_loopback(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // close can overwrite errno, so the connect error is saved and restored for the caller.
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

inline void send_bytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Stops on any error or zero-byte send and leaves the rest unsent.
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

inline std::string read_to_end(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Stops when the peer closes (0) or on any error, returning whatever arrived before that.
    if (n <= 0) return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Sends `request` as a browser would and returns everything the listener answered.
inline std::string round_trip(std::uint16_t port, std::string_view request) {
  int fd = connect_loopback(port);
  // A refused connection yields an empty answer, the same as a listener that closes without
  // writing.
  if (fd < 0) return {};
  send_bytes(fd, request);
  std::string answer = read_to_end(fd);
  ::close(fd);
  return answer;
}

struct HttpAnswer {
  std::string status_line;
  std::vector<std::string> header_lines;
  std::string body;
};

inline HttpAnswer split_answer(const std::string& raw) {
  HttpAnswer answer;
  // Without a blank line every field stays empty. Otherwise the body is everything after the first
  // CRLFCRLF.
  std::size_t head_end = raw.find("\r\n\r\n");
  if (head_end == std::string::npos) return answer;
  std::string_view head(raw.data(), head_end);
  answer.body = raw.substr(head_end + 4);
  std::size_t start = 0;
  bool first = true;
  // The <= lets the last line, which has no CRLF after it in head, be taken. For example, head
  // "A\r\nB" gives "A" and start 3, then "B" with end 4, and then start 6 ends the loop.
  while (start <= head.size()) {
    std::size_t end = head.find("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    std::string line(head.substr(start, end - start));
    if (first) {
      answer.status_line = line;
      first = false;
    } else {
      answer.header_lines.push_back(line);
    }
    start = end + 2;
  }
  return answer;
}

inline std::size_t open_descriptor_count() {
  std::size_t count = 0;
  // Only the number of entries counts. It includes any descriptor the iteration itself holds open,
  // so it is meant for comparing counts taken the same way.
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

}  // namespace lumra::oauth
