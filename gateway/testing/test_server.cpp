#include "gateway/testing/test_server.hpp"

#include <strings.h>
#include <sys/socket.h>

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <set>

namespace lumra::network::testing {
namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

std::vector<std::string> ReceivedRequest::values(std::string_view name) const {
  std::vector<std::string> found;
  for (const auto& [key, value] : headers) {
    // Comparing lengths first lets strncasecmp cover the whole name; every match is kept in the
    // order received, duplicates included.
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) {
      found.push_back(value);
    }
  }
  return found;
}

std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
  auto found = values(name);
  if (found.empty()) return std::nullopt;
  // Only the first of several same-named headers.
  return found.front();
}

struct TestServer::Impl {
  asio::io_context io;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  Script script;
  std::thread accept_thread;
  // Read by the accept thread and by each serve loop; set once by the destructor.
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;  // guards everything below
  std::vector<ReceivedRequest> received;
  std::vector<std::thread> connection_threads;
  std::set<int> open_fds;
};

TestServer::TestServer(const TestPki& pki, Script script) : impl_(std::make_unique<Impl>()) {
  impl_->script = std::move(script);
  impl_->tls.use_certificate_chain(asio::buffer(pki.server_certificate_pem));
  impl_->tls.use_private_key(asio::buffer(pki.server_key_pem), ssl::context::pem);
  // Port 0 lets the system pick a free port, which is read back into port_ after bind.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen(512);
  port_ = impl_->acceptor.local_endpoint().port();

  impl_->accept_thread = std::thread([this] {
    for (;;) {
      boost::system::error_code error;
      tcp::socket socket(impl_->io);
      impl_->acceptor.accept(socket, error);
      // Checked after accept returns, so the destructor's own connection ends the loop instead of
      // being served.
      if (impl_->stopping) return;
      if (error) continue;
      const std::size_t id = ++connections_;
      // The raw descriptor is kept in open_fds so the destructor can shut it down while serve
      // blocks on it; ids from connections_ start at 1.
      const int fd = socket.release();
      std::lock_guard lock(impl_->mutex);
      impl_->open_fds.insert(fd);
      impl_->connection_threads.emplace_back([this, fd, id] { serve(fd, id); });
    }
  });
}

TestServer::~TestServer() {
  // Set before the poke, so the accept thread sees it when that connection wakes accept.
  impl_->stopping = true;
  {
    // Wakes the blocking accept.
    boost::system::error_code ignored;
    tcp::socket poke(impl_->io);
    poke.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ignored);
  }
  // Joining here first means no new connection thread can be added after the list is taken below.
  impl_->accept_thread.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(impl_->mutex);
    for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
    // The threads are joined outside the lock because each serve takes the same mutex as it
    // finishes.
    threads = std::move(impl_->connection_threads);
  }
  for (auto& thread : threads) thread.join();
}

std::string TestServer::api_base() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/api/v1";
}

std::vector<ReceivedRequest> TestServer::received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

// The acceptor closes when it goes out of scope, so the returned port is free again.
std::uint16_t TestServer::dead_port() {
  asio::io_context io;
  tcp::acceptor probe(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

namespace {

std::string reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    default:
      // Other codes still get a reason phrase, since a status line needs one.
      return "Status";
  }
}

}  // namespace

void TestServer::serve(int fd, std::size_t connection) {
  {
    // Errors from assign, set_option and the handshake all land in error, so the loop below never
    // starts and the connection is simply closed.
    ssl::stream<tcp::socket> stream(impl_->io, impl_->tls);
    boost::system::error_code error;
    stream.next_layer().assign(tcp::v4(), fd, error);
    // Answers go out as soon as they are written, as a real service's would.
    stream.next_layer().set_option(tcp::no_delay(true), error);
    stream.handshake(ssl::stream_base::server, error);
    boost::beast::flat_buffer buffer;
    while (!error && !impl_->stopping) {
      // Each request gets a fresh parser, while buffer lives across requests so bytes already read
      // for the next pipelined request are kept.
      http::request_parser<http::string_body> parser;
      parser.body_limit(64 * 1024 * 1024);
      http::read(stream, buffer, parser, error);
      if (error) break;
      const auto& message = parser.get();
      ReceivedRequest request;
      request.method = std::string(message.method_string());
      request.target = std::string(message.target());
      for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
      }
      request.body = message.body();
      request.connection = connection;
      {
        std::lock_guard lock(impl_->mutex);
        // Recorded before the script runs, so received() shows a request even while its reply is
        // delayed.
        impl_->received.push_back(request);
      }

      const ScriptedReply reply = impl_->script(request);
      if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
      std::string head =
          "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
      for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
      head += reply.chunked
                  ? "Transfer-Encoding: chunked\r\n"
                  : "Content-Length: " +
                        std::to_string(reply.declared_length.value_or(reply.body.size())) + "\r\n";
      if (reply.close) head += "Connection: close\r\n";
      head += "\r\n";
      if (!reply.chunked) {
        const std::array<asio::const_buffer, 2> whole = {asio::buffer(head),
                                                         asio::buffer(reply.body)};
        asio::write(stream, whole, error);
      } else {
        asio::write(stream, asio::buffer(head), error);
        constexpr std::size_t chunk = 64 * 1024;
        for (std::size_t round = 0; !error && round < reply.repeat; ++round) {
          // For example, a 100000-byte body goes out as a chunk headed 10000 (65536 bytes) and one
          // headed 86a0 (34464 bytes), sent repeat times, then the zero chunk.
          for (std::size_t at = 0; !error && at < reply.body.size(); at += chunk) {
            const std::size_t size = std::min(chunk, reply.body.size() - at);
            char size_line[32];
            std::snprintf(size_line, sizeof size_line, "%zx\r\n", size);
            asio::write(stream, asio::buffer(std::string(size_line)), error);
            if (!error) asio::write(stream, asio::buffer(reply.body.data() + at, size), error);
            if (!error) asio::write(stream, asio::buffer("\r\n", 2), error);
          }
        }
        if (!error) asio::write(stream, asio::buffer("0\r\n\r\n", 5), error);
      }
      if (error) ++cut_short_;
      // The connection is not reused after a declared_length reply, since the client cannot tell
      // where a next answer would start.
      if (reply.close || reply.declared_length) break;
    }
    // No TLS close_notify exchange: the client may keep its end open in its pool for a long
    // time, and waiting for its reply would hold this thread.
    boost::system::error_code ignored;
    stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
    // The socket closes with the stream; forget the descriptor first so nobody shuts down a
    // number the system may already have handed out again.
    std::lock_guard lock(impl_->mutex);
    impl_->open_fds.erase(fd);
  }
}

}  // namespace lumra::network::testing
