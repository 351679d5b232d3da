// Throughput and latency of GET /auth/me under 50 concurrent keep-alive HTTPS clients on
// loopback, next to the cost of one bcrypt hash at the production cost.
// Usage: lumra-service-bench [seconds=5] [clients=50]
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "service/app.hpp"
#include "service/bench/bench_service.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;
using lumra::service::App;
using lumra::service::Settings;
using lumra::service::SystemClock;
using lumra::service::bench::percentile;
using lumra::service::bench::start_bench_service;

namespace {

// Holds one keep-alive HTTPS connection that sends the same GET again and again until end_,
// appending each success's latency to its own vector. Each pending handler holds a shared_ptr to
// self, so the client lives until its chain of handlers stops, at the deadline or on the first
// error.
class BenchClient : public std::enable_shared_from_this<BenchClient> {
 public:
  // latencies and failures are references into main's storage, which must outlive the client; main
  // sizes its vector of vectors before any client starts, so these references stay valid.
  BenchClient(asio::io_context& io, ssl::context& tls, tcp::endpoint target, std::string token, Steady::time_point end,
              std::vector<double>& latencies, std::atomic<long>& failures)
      : stream_(asio::make_strand(io), tls),
        target_(target),
        end_(end),
        latencies_(latencies),
        failures_(failures) {
    // Version 11 means HTTP/1.1. The body is empty, so this one request is built once and written
    // again for every round.
    request_ = {http::verb::get, "/api/v1/auth/me", 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::authorization, "Bearer " + token);
    request_.keep_alive(true);
  }

  // Must be called on an object owned by a shared_ptr, because shared_from_this is used; main
  // creates clients with make_shared. The order is connect, then TLS handshake, then the request
  // loop.
  void start() {
    beast::get_lowest_layer(stream_).async_connect(target_, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->fail();
      self->stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->fail();
        self->next();
      });
    });
  }

 private:
  void next() {
    // The deadline is checked only before each send, so a request already in flight at end_ still
    // completes and is counted.
    if (Steady::now() >= end_) return;
    started_ = Steady::now();
    http::async_write(stream_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->fail();
      // Reset so that each read starts from an empty response.
      self->response_ = {};
      http::async_read(self->stream_, self->buffer_, self->response_,
                       [self](beast::error_code ec, std::size_t) {
                         // A non-200 status counts as a failure just like a transport error, and
                         // this client sends nothing more for the rest of the run.
                         if (ec || self->response_.result_int() != 200) return self->fail();
                         self->latencies_.push_back(
                             std::chrono::duration<double, std::milli>(Steady::now() - self->started_).count());
                         self->next();
                       });
    });
  }
  // No retry and no close: with no further handler holding self, the client simply ends.
  void fail() { ++failures_; }

  beast::ssl_stream<beast::tcp_stream> stream_;
  tcp::endpoint target_;
  Steady::time_point end_;
  std::vector<double>& latencies_;
  std::atomic<long>& failures_;
  http::request<http::empty_body> request_;
  http::response<http::string_body> response_;
  // Keeps any bytes read past one response for the next read on the same connection.
  beast::flat_buffer buffer_;
  Steady::time_point started_;
};

// CPU seconds this process has used (service and client threads together).
double cpu_seconds() {
  // RUSAGE_SELF covers every thread of the process, user plus system time; for example, 1.5 s user
  // and 0.25 s system give 1.75.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}


}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
  int clients = argc > 2 ? std::atoi(argv[2]) : 50;

  // Exits with status 1 if the service could not be started.
  auto bench = start_bench_service("lumra-bench", 12);
  if (!bench) return 1;
  const Settings& settings = bench->settings;
  SystemClock& clock = bench->clock;
  auto& app = bench->app;

  // Cost of one bcrypt hash at the configured cost.
  auto& passwords = app->services().passwords;
  auto hash_start = Steady::now();
  // The hash time is averaged over three runs; for example, 750 ms in total gives 250 ms per hash.
  constexpr int kHashes = 3;
  std::string hash;
  for (int i = 0; i < kHashes; ++i) hash = passwords.hash("rahasia-bench");
  double hash_ms = std::chrono::duration<double, std::milli>(Steady::now() - hash_start).count() / kHashes;

  // The last hash becomes the user's stored password hash, and every client shares the one token
  // issued for this user.
  auto user = app->services().users.create({"Bench", "bench@example.com", hash, std::nullopt}, clock.unix_now());
  std::string token = app->services().access_tokens.issue(user.id);

  ssl::context tls(ssl::context::tls_client);
  // The handshake checks the service certificate against the bench service's CA file.
  tls.load_verify_file(bench->ca_file().string());
  tls.set_verify_mode(ssl::verify_peer);

  asio::io_context io;
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long> failures{0};
  auto end = Steady::now() + std::chrono::seconds(seconds);
  auto started = Steady::now();
  double cpu_before = cpu_seconds();
  for (int i = 0; i < clients; ++i) {
    std::make_shared<BenchClient>(io, tls, bench->endpoint, token, end, latencies[static_cast<std::size_t>(i)], failures)
        ->start();
  }
  // Returns once no client has pending work left.
  io.run();  // one client thread: the service keeps its own threads
  double elapsed = std::chrono::duration<double>(Steady::now() - started).count();
  double cpu_used = cpu_seconds() - cpu_before;

  std::vector<double> all;
  for (auto& part : latencies) all.insert(all.end(), part.begin(), part.end());
  std::sort(all.begin(), all.end());
  // Only successful requests count; for example, 30000 in 5.0 s gives 6000 per second, 1.20x the
  // goal.
  double rps = static_cast<double>(all.size()) / elapsed;
  double p50 = percentile(all, 0.50), p99 = percentile(all, 0.99);

  std::printf("GET /auth/me, %d keep-alive HTTPS clients, %.1f s, %u service threads\n", clients, elapsed,
              settings.threads);
  std::printf("  requests:            %zu (failed %ld)\n", all.size(), failures.load());
  std::printf("  requests per second: %.0f   (goal >= 5000: %.2fx)\n", rps, rps / 5000.0);
  std::printf("  latency p50:         %.2f ms\n", p50);
  std::printf("  latency p99:         %.2f ms (goal <= 20 ms: %.2fx)\n", p99, p99 / 20.0);
  // On a shared machine the wall-clock rate says more about the neighbours than about us;
  // CPU time per request (client included) shows what two free cores would carry.
  double cpu_per_request_us = all.empty() ? 0 : cpu_used / static_cast<double>(all.size()) * 1e6;
  // Worked example: 7.0 s of CPU over 5.0 s of wall time is 70% of two cores.
  std::printf("  CPU used:            %.2f s of %.2f s wall (%.0f%% of 2 cores)\n", cpu_used, elapsed,
              cpu_used / elapsed / 2 * 100);
  // Two free cores give 2e6 µs of CPU each second; at 150 µs per request that carries about 13333
  // requests per second.
  std::printf("  CPU per request:     %.1f us, client included -> %.0f requests/s on 2 free cores (%.2fx goal)\n",
              cpu_per_request_us, 2e6 / cpu_per_request_us, 2e6 / cpu_per_request_us / 5000.0);
  // Worked example: a 250 ms hash at 6000 requests per second equals 1500 requests.
  std::printf("bcrypt cost %d, one hash: %.1f ms = %.0f me requests\n", settings.bcrypt_cost, hash_ms,
              hash_ms / 1000.0 * rps);

  // The service is stopped and joined before its files are removed; any error from the removal is
  // ignored through ec.
  app->stop();
  app->wait();
  std::error_code ec;
  std::filesystem::remove_all(settings.data_dir.parent_path(), ec);
  // Any failed request makes the exit status 1.
  return failures.load() == 0 ? 0 : 1;
}
