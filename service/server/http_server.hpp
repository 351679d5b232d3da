// HTTPS/1.1 with keep-alive over Asio: one io_context run by one thread per core, separate
// pools for writes, session starts, password hashing and outbound calls, and a graceful stop
// that lets requests in flight finish while idle connections are closed.
#pragma once

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

#include <atomic>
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
  void serve();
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
  tcp::acceptor acceptor_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::mutex connections_mutex_;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections_;
};

}  // namespace lumra::service::server
