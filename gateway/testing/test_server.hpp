// A scriptable HTTPS/1.1 server on 127.0.0.1 for gateway tests and the benchmark: one thread
// per connection, keep-alive, answers written byte for byte as scripted (duplicate and
// non-ASCII headers included), and a record of every request it received.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gateway/testing/test_pki.hpp"

namespace lumra::network::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  std::string body;
  std::size_t connection = 0;  // which accepted connection carried it

  // All values of a header, name compared without case.
  std::vector<std::string> values(std::string_view name) const;
  std::optional<std::string> header(std::string_view name) const;
};

struct ScriptedReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool chunked = false;    // no Content-Length: the size shows only while reading
  std::size_t repeat = 1;  // the body is sent this many times over (chunked answers only)
  // A Content-Length other than the body's own, for an answer that breaks off early.
  std::optional<std::size_t> declared_length;
  std::chrono::milliseconds delay{0};
  bool close = false;  // close the connection after this answer
};

using Script = std::function<ScriptedReply(const ReceivedRequest&)>;

class TestServer {
 public:
  TestServer(const TestPki& pki, Script script);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string api_base() const;  // https://127.0.0.1:<port>/api/v1
  std::vector<ReceivedRequest> received() const;
  std::size_t connections() const { return connections_.load(); }
  // Answers the client stopped reading before they were written out.
  std::size_t replies_cut_short() const { return cut_short_.load(); }

  // A port on 127.0.0.1 that nothing listens on (bound, then released).
  static std::uint16_t dead_port();

 private:
  struct Impl;
  void serve(int fd, std::size_t connection);

  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
  std::atomic<std::size_t> connections_{0};
  std::atomic<std::size_t> cut_short_{0};
};

}  // namespace lumra::network::testing
