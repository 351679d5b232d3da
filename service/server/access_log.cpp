/*
 * Writes one log line per request or note. Each line is built fully as a string before the mutex
 * is taken, then written and flushed under the lock, so lines from concurrent threads do not
 * interleave. Times are UTC to the second.
 */
#include "service/server/access_log.hpp"

#include <cstdio>
#include <ctime>
#include <string>

namespace lumra::service::server {

namespace {
std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's struct, so concurrent calls share no static buffer.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Control characters could forge extra log lines; they are shown as '?'.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}
}  // namespace

void AccessLog::request(std::string_view peer, std::string_view method, std::string_view target, unsigned status,
                        std::chrono::steady_clock::duration duration) {
  // With no '?', find returns npos and substr keeps the whole target.
  std::string_view path = target.substr(0, target.find('?'));
  double ms = std::chrono::duration<double, std::milli>(duration).count();
  char elapsed[32];
  // For example, a duration of 1.5 ms prints as "1.50ms".
  std::snprintf(elapsed, sizeof elapsed, "%.2fms", ms);
  std::string line = timestamp() + " " + std::string(peer) + " " + printable(method) + " " + printable(path) + " " +
                     std::to_string(status) + " " + elapsed + "\n";
  std::lock_guard lock(mutex_);
  out_ << line << std::flush;
}

void AccessLog::note(std::string_view text) {
  std::string line = timestamp() + " " + printable(text) + "\n";
  std::lock_guard lock(mutex_);
  out_ << line << std::flush;
}

}  // namespace lumra::service::server
