#include "service/server/http_server.hpp"

#include <malloc.h>
#include <sys/resource.h>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <filesystem>

#include "service/server/compression.hpp"
#include "service/server/upload_body.hpp"

namespace lumra::service::server {

namespace beast = boost::beast;

namespace {
constexpr auto kHandshakeTimeout = std::chrono::seconds(15);
constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr auto kWriteTimeout = std::chrono::seconds(30);
constexpr std::uint32_t kMaxHeaderBytes = 16 * 1024;
// Ten megabytes over a slow mobile link take a while; the small bodies keep the idle limit.
constexpr auto kUploadTimeout = std::chrono::minutes(5);
// When no connection can be taken (descriptors exhausted, or the cap reached), accepting is
// retried after a pause that doubles up to a second, instead of at once in a loop.
constexpr std::chrono::milliseconds kFirstAcceptPause{50};
constexpr std::chrono::milliseconds kLongestAcceptPause{1000};
// To make room, connections idle at least this long (keep-alive, or a handshake that never
// comes) are closed; a client that is merely between two requests keeps its connection.
constexpr std::chrono::seconds kEvictableIdle{2};

http::response<http::string_body> to_response(const Reply& reply,
                                              const http::request_header<>& request,
                                              bool keep_alive) {
  http::response<http::string_body> response{static_cast<http::status>(reply.status),
                                             request.version()};
  response.set(http::field::content_type, reply.shared_body ? reply.shared_body->type
                                          : reply.file_body ? reply.file_type
                                                            : "application/json; charset=utf-8");
  response.set("X-Content-Type-Options", "nosniff");
  bool own_caching = false;
  for (const auto& [name, value] : reply.headers) {
    own_caching = own_caching || beast::iequals(name, "Cache-Control");
    response.insert(name, value);
  }
  // Answers are personal unless the handler says otherwise (the media do).
  if (!own_caching) response.set(http::field::cache_control, "no-store");
  if (const auto& shared = reply.shared_body) {
    bool compressible = !shared->gzipped.empty();
    bool compressed = compressible && accepts_gzip(request[http::field::accept_encoding]);
    if (compressible) response.set(http::field::vary, "Accept-Encoding");
    if (compressed) response.set(http::field::content_encoding, "gzip");
    response.body() = compressed ? shared->gzipped : shared->plain;
  } else if (reply.file_body) {
    response.body() = *reply.file_body;
  } else if (reply.status != 304) {
    response.body() = reply.body();
  }
  response.keep_alive(keep_alive);
  response.prepare_payload();
  return response;
}
}  // namespace

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(HttpServer& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket), server.tls_) {
    beast::error_code ec;
    auto endpoint = beast::get_lowest_layer(stream_).socket().remote_endpoint(ec);
    if (!ec) peer_address_ = endpoint.address();
    peer_ = ec ? "-" : endpoint.address().to_string();
  }

  void start() {
    // All work of a connection runs on its own strand (the socket's executor).
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      beast::get_lowest_layer(self->stream_).expires_after(kHandshakeTimeout);
      self->set_idle(true);
      self->stream_.async_handshake(ssl::stream_base::server, [self](beast::error_code ec) {
        self->set_idle(false);
        if (ec) return;
        self->read();
      });
    });
  }

  // Called when the server stops (any idle time) or needs room (a longer one): a connection
  // waiting for a request is closed now, one working on a request is left to finish.
  void close_if_idle(std::chrono::steady_clock::duration at_least = {}) {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this(), at_least] {
      if (self->idle_ && std::chrono::steady_clock::now() - self->idle_since_ >= at_least) {
        beast::error_code ignored;
        beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(self->stream_).close();
      }
    });
  }

  ~Connection() { server_.forget(this); }

 private:
  void read() {
    if (server_.stopping_) return close();
    form_.reset();
    upload_ = nullptr;
    header_parser_.emplace();
    header_parser_->header_limit(kMaxHeaderBytes);
    // The route's own limit is applied once the header says which route it is.
    header_parser_->body_limit(boost::none);
    beast::get_lowest_layer(stream_).expires_after(kIdleTimeout);
    set_idle(true);
    http::async_read_header(stream_, buffer_, *header_parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->set_idle(false);
                              self->on_header(ec);
                            });
  }

  // The route decides how the body is read: a multipart upload streamed to its form (up to
  // the route's own limit), anything else into memory under the small limit.
  void on_header(beast::error_code ec) {
    if (ec == http::error::end_of_stream) return close();
    if (ec) return;
    started_ = std::chrono::steady_clock::now();
    auto& header = header_parser_->get();
    upload_ = server_.router_.upload(header.method(), header.target());
    if (upload_) {
      if (auto boundary = multipart_boundary(header[http::field::content_type])) {
        MultipartForm::Limits limits;
        limits.max_file_bytes = upload_->max_file_bytes;
        form_ = std::make_shared<MultipartForm>(*boundary, limits, std::filesystem::temp_directory_path());
      }
    }
    std::uint64_t limit = form_ ? upload_->max_file_bytes + kFormOverheadBytes : kMaxBodyBytes;
    if (auto length = header_parser_->content_length(); length && *length > limit) {
      return refuse_too_large(header);
    }
    auto on_body = [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); };
    if (!form_) {
      body_parser_.emplace(std::move(*header_parser_));
      body_parser_->body_limit(limit);
      header_parser_.reset();
      http::async_read(stream_, buffer_, *body_parser_, std::move(on_body));
      return;
    }
    bool expects_continue = beast::iequals(header[http::field::expect], "100-continue");
    unsigned version = header.version();
    upload_parser_.emplace(std::move(*header_parser_));
    upload_parser_->body_limit(limit);
    upload_parser_->get().body() = form_;
    header_parser_.reset();
    beast::get_lowest_layer(stream_).expires_after(kUploadTimeout);
    if (!expects_continue) {
      http::async_read(stream_, buffer_, *upload_parser_, std::move(on_body));
      return;
    }
    // A client that asks first (curl does for large bodies) is told to go on at once.
    auto go_on = std::make_shared<http::response<http::empty_body>>(http::status::continue_, version);
    http::async_write(stream_, *go_on,
                      [self = shared_from_this(), go_on, on_body](beast::error_code ec, std::size_t) mutable {
                        if (ec) return;
                        http::async_read(self->stream_, self->buffer_, *self->upload_parser_, std::move(on_body));
                      });
  }

  void on_read(beast::error_code ec) {
    if (ec == http::error::body_limit) {
      return refuse_too_large(form_ ? upload_parser_->get().base() : body_parser_->get().base());
    }
    if (ec) return;  // time-out, reset or garbage: nothing sensible to answer

    if (form_) {
      auto message = upload_parser_->release();
      request_ = Request(std::move(message.base()));
      upload_parser_.reset();
    } else {
      request_ = body_parser_->release();
      body_parser_.reset();
    }
    method_ = std::string(request_.method_string());
    target_ = std::string(request_.target());
    client_ = client_of(request_);
    const Router& router = server_.router_;
    const Runs runs = router.runs(request_);
    if (runs == Runs::on_network_thread) {
      Reply reply = router.handle(request_, client_, form_.get());
      return send(to_response(reply, request_, request_.keep_alive()));
    }
    // The handler leaves the network thread; the work guard keeps the io_context alive until
    // the answer is back on this connection's strand.
    auto& pool = server_.pool_for(runs);
    asio::post(pool, [self = shared_from_this(),
                      guard = asio::make_work_guard(stream_.get_executor())]() mutable {
      // An exception leaving a pool thread would end the process; the router already answers
      // every failure, so only running out of memory could get here.
      try {
        Reply reply = self->server_.router_.handle(self->request_, self->client_, self->form_.get());
        asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)] {
          self->send(to_response(reply, self->request_, self->request_.keep_alive()));
        });
      } catch (const std::exception& error) {
        self->server_.log_.note(std::string("galat pada pool kerja: ") + error.what());
      }
    });
  }

  void refuse_too_large(const http::request_header<>& header) {
    client_ = peer_;
    method_ = std::string(header.method_string());
    target_ = std::string(header.target());
    drain_before_close_ = true;
    Reply refusal = upload_ ? Reply::refuse(413, "PAYLOAD_TOO_LARGE", upload_->too_large_message)
                            : refusals::body_too_large();
    send(to_response(refusal, header, false));
  }

  void set_idle(bool idle) {
    idle_ = idle;
    if (idle) idle_since_ = std::chrono::steady_clock::now();
  }

  std::string client_of(const Request& request) const {
    if (!peer_address_) return peer_;
    std::string forwarded;
    auto [first, last] = request.equal_range("X-Forwarded-For");
    for (auto it = first; it != last; ++it) {
      if (!forwarded.empty()) forwarded += ", ";
      forwarded += it->value();
    }
    return server_.clients_.resolve(*peer_address_, forwarded);
  }

  void send(http::response<http::string_body> response) {
    response_ = std::make_shared<http::response<http::string_body>>(std::move(response));
    if (server_.stopping_) response_->keep_alive(false);
    beast::get_lowest_layer(stream_).expires_after(kWriteTimeout);
    http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      auto elapsed = std::chrono::steady_clock::now() - self->started_;
      self->server_.log_.request(self->client_, self->method_, self->target_,
                                 self->response_->result_int(), elapsed);
      bool keep_alive = self->response_->keep_alive();
      self->response_.reset();
      if (ec) return;
      if (self->drain_before_close_) return self->drain();
      if (!keep_alive) return self->close();
      self->read();
    });
  }

  // A client still sending a refused body would get a reset instead of our answer if we
  // closed now; read and discard what it sends (within bounds) before closing.
  void drain() {
    // An upload refused by its declared length may still be on its way in full.
    const std::uint64_t limit = upload_ ? 2 * (upload_->max_file_bytes + kFormOverheadBytes) : 4 * kMaxBodyBytes;
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(64 * 1024), [self = shared_from_this(), limit](beast::error_code ec,
                                                                                           std::size_t bytes) {
      self->drained_ += bytes;
      if (ec || self->drained_ > limit) return self->close();
      self->drain();
    });
  }

  void close() {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    stream_.async_shutdown([self = shared_from_this()](beast::error_code) {
      beast::get_lowest_layer(self->stream_).close();
    });
  }

  HttpServer& server_;
  beast::ssl_stream<beast::tcp_stream> stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::empty_body>> header_parser_;
  std::optional<http::request_parser<http::string_body>> body_parser_;
  std::optional<http::request_parser<UploadBody>> upload_parser_;
  std::shared_ptr<MultipartForm> form_;  // the upload being read or handled; its files go with it
  const UploadOptions* upload_ = nullptr;
  Request request_;
  std::shared_ptr<http::response<http::string_body>> response_;
  std::optional<asio::ip::address> peer_address_;
  std::string peer_, client_, method_, target_;
  std::chrono::steady_clock::time_point started_;
  bool idle_ = false;
  std::chrono::steady_clock::time_point idle_since_;
  bool drain_before_close_ = false;
  std::size_t drained_ = 0;
};

namespace {
// Writers mostly wait in the database's write queue, where the more wait together the more
// share one commit. Hashing is CPU only: more threads than cores would only slow each hash.
// Outbound calls mostly wait, each at most its time-out.
unsigned write_threads(unsigned network_threads) { return std::max(16u, 4 * network_threads); }
unsigned long_work_threads(unsigned network_threads) { return std::max(8u, 2 * network_threads); }
unsigned hashing_threads() { return std::max(2u, std::thread::hardware_concurrency()); }
constexpr unsigned kOutboundThreads = 8;

// Every connection holds a descriptor; the rest of the process (database connections for every
// pool thread, outbound calls, files) needs some too, so they are kept back from the cap.
std::size_t default_max_connections() {
  constexpr std::size_t kKeptBack = 256;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 10000;
  auto available = static_cast<std::size_t>(limit.rlim_cur);
  return std::clamp<std::size_t>(available > kKeptBack ? available - kKeptBack : 0, 16, 100000);
}

// Every request allocates and frees on whichever pool thread serves it. By default the
// allocator hands a thread arena's free top back to the kernel as soon as it passes 128 KiB, so
// the same memory went back and forth at almost every request, each time flushing the address
// space's TLB on every core. Up to 8 MiB of free top per arena now stays for the next request,
// and blocks below 1 MiB come from the arenas rather than a mapping of their own.
void keep_freed_memory_for_reuse() {
  ::mallopt(M_TRIM_THRESHOLD, 8 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
}  // namespace

HttpServer::HttpServer(const Router& router, ssl::context& tls, AccessLog& log,
                       ServerOptions options)
    : router_(router),
      tls_(tls),
      log_(log),
      thread_count_(std::max(1u, options.threads)),
      clients_(std::move(options.trusted_proxies)),
      io_(static_cast<int>(thread_count_)),
      writes_(write_threads(thread_count_)),
      long_work_(long_work_threads(thread_count_)),
      hashing_(hashing_threads()),
      outbound_(kOutboundThreads),
      max_connections_(options.max_connections ? options.max_connections
                                               : default_max_connections()),
      acceptor_(asio::make_strand(io_)),
      accept_retry_(acceptor_.get_executor()),
      accept_backoff_(kFirstAcceptPause) {
  keep_freed_memory_for_reuse();
}

HttpServer::~HttpServer() {
  shutdown();
  join();
}

Result<tcp::endpoint> HttpServer::listen(const std::string& host, std::uint16_t port) {
  beast::error_code ec;
  auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (ec) return fail("Alamat dengar \"" + host + "\" bukan alamat IP.");
  tcp::endpoint endpoint{address, port};
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return fail("Tidak dapat mendengarkan di " + host + ":" + std::to_string(port) + " (" + ec.message() + ").");
  auto bound = acceptor_.local_endpoint(ec);
  if (ec) return fail("Alamat dengar tidak dapat dibaca.");
  accept();
  return bound;
}

void HttpServer::accept() {
  if (stopping_) return;
  if (connection_count() >= max_connections_) {
    make_room();
    return accept_later();
  }
  acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping_ || !acceptor_.is_open()) return;
    if (ec) {
      // Out of descriptors (EMFILE, ENFILE) the next accept fails at once too; trying again
      // in a loop would spin a core and serve nobody. Pause, and free what idles.
      if (accept_backoff_ == kFirstAcceptPause)
        log_.note("koneksi tidak dapat diterima: " + ec.message());
      make_room();
      return accept_later();
    }
    accept_backoff_ = kFirstAcceptPause;
    socket.set_option(tcp::no_delay(true), ec);
    auto connection = std::make_shared<Connection>(*this, std::move(socket));
    track(connection);
    connection->start();
    accept();
  });
}

void HttpServer::accept_later() {
  accept_retry_.expires_after(accept_backoff_);
  accept_backoff_ = std::min(accept_backoff_ * 2, kLongestAcceptPause);
  accept_retry_.async_wait([this](beast::error_code ec) {
    if (!ec) accept();
  });
}

void HttpServer::make_room() {
  std::vector<std::shared_ptr<Connection>> alive;
  {
    std::lock_guard lock(connections_mutex_);
    for (auto& [raw, weak] : connections_) {
      if (auto connection = weak.lock()) alive.push_back(std::move(connection));
    }
  }
  for (auto& connection : alive) connection->close_if_idle(kEvictableIdle);
}

std::size_t HttpServer::connection_count() {
  std::lock_guard lock(connections_mutex_);
  return connections_.size();
}

void HttpServer::track(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(connections_mutex_);
  connections_[connection.get()] = connection;
}

void HttpServer::forget(Connection* connection) {
  std::lock_guard lock(connections_mutex_);
  connections_.erase(connection);
}

void HttpServer::run() {
  for (unsigned i = 0; i < thread_count_; ++i) threads_.emplace_back([this] { serve(); });
}

// A handler that throws leaves io_context::run; the thread logs it and goes back to serving,
// so one bad request never takes a network thread (or the process) with it.
void HttpServer::serve() {
  for (;;) {
    try {
      io_.run();
      return;
    } catch (const std::exception& error) {
      log_.note(std::string("galat pada thread jaringan: ") + error.what());
    } catch (...) {
      log_.note("galat pada thread jaringan");
    }
  }
}

void HttpServer::shutdown() {
  if (stopping_.exchange(true)) return;
  asio::post(acceptor_.get_executor(), [this] {
    beast::error_code ignored;
    accept_retry_.cancel();
    acceptor_.close(ignored);
  });
  std::vector<std::shared_ptr<Connection>> alive;
  {
    std::lock_guard lock(connections_mutex_);
    for (auto& [raw, weak] : connections_) {
      if (auto connection = weak.lock()) alive.push_back(std::move(connection));
    }
  }
  for (auto& connection : alive) connection->close_if_idle();
}

void HttpServer::join() {
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
  writes_.join();
  long_work_.join();
  hashing_.join();
  outbound_.join();
}

asio::thread_pool& HttpServer::pool_for(Runs runs) {
  switch (runs) {
    case Runs::queued_write:
      return writes_;
    case Runs::password_hashing:
      return hashing_;
    case Runs::outbound_call:
      return outbound_;
    case Runs::long_work:
    case Runs::on_network_thread:
      break;
  }
  return long_work_;
}

}  // namespace lumra::service::server
