// One line per request: time, peer, method, path, status and duration. The query string,
// headers and body are never written, so tokens, cookies and passwords cannot end up here.
#pragma once

#include <chrono>
#include <mutex>
#include <ostream>
#include <string_view>

namespace lumra::service::server {

class AccessLog {
 public:
  explicit AccessLog(std::ostream& out) : out_(out) {}

  void request(std::string_view peer, std::string_view method, std::string_view target, unsigned status,
               std::chrono::steady_clock::duration duration);
  // Operational events (start, stop, errors); callers pass no request data.
  void note(std::string_view text);

 private:
  std::ostream& out_;
  std::mutex mutex_;
};

}  // namespace lumra::service::server
