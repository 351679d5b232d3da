// HTTPS/1.1 with keep-alive over Asio: one io_context run by one thread per core, separate
// pools for writes, session starts, password hashing and outbound calls, and a graceful stop that
// lets requests in flight finish while idle connections are closed.
#pragma once

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/result.hpp"
#include "service/server/access_log.hpp"
#include "service/server/client_address.hpp"
#include "service/server/router.hpp"

namespace lumra::service::server {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// Bodies larger than this are refused before they are read in full.
inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

class Connection;

struct ServerOptions {
  unsigned threads = 1;
  std::vector<asio::ip::address> trusted_proxies;
  // Connections served at once; 0 derives it from the descriptors the process may open.
  std::size_t max_connections = 0;
};

class HttpServer {
 public:
  HttpServer(const Router& router, ssl::context& tls, AccessLog& log, ServerOptions options);
  ~HttpServer();

  // Binds and starts listening; returns the address actually bound (port 0 picks one).
  Result<tcp::endpoint> listen(const std::string& host, std::uint16_t port);
  void run();       // starts the network threads
  void shutdown();  // stops accepting; in-flight requests finish; safe from any thread
  void join();      // waits until every connection has ended and the threads have exited

  asio::io_context& io_context() { return io_; }

 private:
  friend class Connection;
  void accept();
  void accept_later();
  void make_room();
  void serve();
  std::size_t connection_count();
  void track(const std::shared_ptr<Connection>& connection);
  void forget(Connection* connection);
  asio::thread_pool& pool_for(Runs runs);

  const Router& router_;
  ssl::context& tls_;
  AccessLog& log_;
  unsigned thread_count_;
  ClientAddress clients_;
  asio::io_context io_;
  asio::thread_pool writes_;
  asio::thread_pool long_work_;
  asio::thread_pool hashing_;
  asio::thread_pool outbound_;
  std::size_t max_connections_;
  tcp::acceptor acceptor_;
  asio::steady_timer accept_retry_;  // on the acceptor's strand, as is the back-off
  std::chrono::milliseconds accept_backoff_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::mutex connections_mutex_;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections_;
};

}  // namespace lumra::service::server
