// Review throughput and latency: 50 learners at once on loopback, each over one keep-alive
// HTTPS connection, start a memorisation session and send 20 reviews one after another.
// The scenario runs `rounds` times with fresh learners; the rate counts the review phase
// (first review sent to last receipt read), apart from connecting and starting.
// Usage: lumra-learning-bench [learners=50] [reviews=20] [rounds=5]
//          [--url https://HOST:PORT --ca CA.pem --database DB --token-secret-file FILE --label NAME]
// With --url the load goes to a service already running there (an instance, or nginx in front
// of several); learners are made in its database and signed with its token secret, so the run
// measures reviews only. The last line is `RESULT <label> <reviews/s> <p99 ms>` for scripts.
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <unistd.h>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "service/app.hpp"
#include "service/auth/access_tokens.hpp"
#include "service/auth/secret_file.hpp"
#include "service/bench/bench_service.hpp"
#include "service/storage/open_database.hpp"
#include "service/storage/user_repository.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;
using namespace lumra::service;
using bench::percentile;
using bench::start_bench_service;

namespace {

// Shared by all learners of a round; the client side runs on one thread.
struct Phase {
  std::optional<Steady::time_point> first_review;
  Steady::time_point last_receipt;
};

struct Target {
  std::int64_t subject_id = 0;
  std::int64_t topic_id = 0;
};

class Learner : public std::enable_shared_from_this<Learner> {
 public:
  Learner(asio::io_context& io, ssl::context& tls, tcp::endpoint endpoint, std::string token, Target target,
          int reviews, Phase& phase, std::vector<double>& latencies, std::atomic<long>& failures)
      : stream_(asio::make_strand(io), tls),
        endpoint_(endpoint),
        token_(std::move(token)),
        target_(target),
        reviews_(reviews),
        phase_(phase),
        latencies_(latencies),
        failures_(failures) {}

  void start() {
    beast::get_lowest_layer(stream_).async_connect(endpoint_, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return self->fail();
      self->stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->fail();
        self->send("/api/v1/study/start",
                   json::object{{"subject_id", self->target_.subject_id}, {"topic_id", self->target_.topic_id}},
                   [self](const json::object& data) {
                     self->session_id_ = data.at("session_id").as_int64();
                     for (const auto& card : data.at("cards").as_array()) {
                       self->cards_.push_back(card.as_object().at("id").as_int64());
                     }
                     self->next_review();
                   });
      });
    });
  }

 private:
  void next_review() {
    if (done_ == reviews_ || done_ >= static_cast<int>(cards_.size())) return;
    char interaction[40];
    std::snprintf(interaction, sizeof interaction, "00000000-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(++counter));
    json::object body{{"card_id", cards_[static_cast<std::size_t>(done_)]},
                      {"rating", 2},
                      {"interaction_id", interaction},
                      {"option_id", 0},
                      {"time_spent_ms", 3000},
                      {"session_id", session_id_}};
    auto started = Steady::now();
    if (!phase_.first_review) phase_.first_review = started;
    send("/api/v1/study/review", body, [self = shared_from_this(), started](const json::object&) {
      self->phase_.last_receipt = Steady::now();
      self->latencies_.push_back(std::chrono::duration<double, std::milli>(self->phase_.last_receipt - started).count());
      ++self->done_;
      self->next_review();
    });
  }

  template <typename Then>
  void send(const std::string& path, const json::object& body, Then then) {
    request_ = {http::verb::post, path, 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::authorization, "Bearer " + token_);
    request_.set(http::field::content_type, "application/json");
    request_.keep_alive(true);
    request_.body() = json::serialize(body);
    request_.prepare_payload();
    http::async_write(stream_, request_, [self = shared_from_this(), then](beast::error_code ec, std::size_t) {
      if (ec) return self->fail();
      self->response_ = {};
      http::async_read(self->stream_, self->buffer_, self->response_, [self, then](beast::error_code ec, std::size_t) {
        if (ec || self->response_.result_int() != 200) return self->fail();
        then(json::parse(self->response_.body()).as_object().at("data").as_object());
      });
    });
  }
  void fail() { ++failures_; }

  static inline std::atomic<unsigned long long> counter{0};
  beast::ssl_stream<beast::tcp_stream> stream_;
  tcp::endpoint endpoint_;
  std::string token_;
  Target target_;
  int reviews_;
  Phase& phase_;
  int done_ = 0;
  std::int64_t session_id_ = 0;
  std::vector<std::int64_t> cards_;
  std::vector<double>& latencies_;
  std::atomic<long>& failures_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};


// Where the load goes: the service started here, or one already running elsewhere.
struct Setup {
  std::unique_ptr<bench::BenchService> local;
  std::unique_ptr<storage::Database> remote_database;
  std::unique_ptr<auth::AccessTokens> remote_tokens;
  storage::Database* database = nullptr;
  auth::AccessTokens* tokens = nullptr;
  tcp::endpoint endpoint;
  std::string ca_file;
  std::string label = "local";
  unsigned threads = 0;
};

std::optional<Setup> set_up(const std::map<std::string, std::string>& flags) {
  Setup setup;
  if (!flags.count("url")) {
    setup.local = start_bench_service("lumra-learning-bench");
    if (!setup.local) return std::nullopt;
    setup.database = &setup.local->app->services().database;
    setup.tokens = &setup.local->app->services().access_tokens;
    setup.endpoint = setup.local->endpoint;
    setup.ca_file = setup.local->ca_file().string();
    setup.threads = setup.local->settings.threads;
    return setup;
  }
  for (const char* needed : {"ca", "database", "token-secret-file"}) {
    if (!flags.count(needed)) {
      std::cerr << "--url needs --" << needed << "\n";
      return std::nullopt;
    }
  }
  // https://HOST:PORT
  const std::string url = flags.at("url");
  const auto host_start = url.find("://") + 3, colon = url.rfind(':');
  asio::io_context io;
  tcp::resolver resolver(io);
  setup.endpoint = *resolver.resolve(url.substr(host_start, colon - host_start), url.substr(colon + 1)).begin();
  setup.ca_file = flags.at("ca");
  setup.remote_database = storage::open_database(flags.at("database"), {4});
  auto secret = auth::load_or_create_secret(flags.at("token-secret-file"));
  if (!secret) {
    std::cerr << secret.error() << "\n";
    return std::nullopt;
  }
  static SystemClock clock;
  setup.remote_tokens = std::make_unique<auth::AccessTokens>(*secret, clock);
  setup.database = setup.remote_database.get();
  setup.tokens = setup.remote_tokens.get();
  if (flags.count("label")) setup.label = flags.at("label");
  return setup;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> numbers;
  std::map<std::string, std::string> flags;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0 && i + 1 < argc) {
      flags[arg.substr(2)] = argv[++i];
    } else {
      numbers.push_back(std::atoi(arg.c_str()));
    }
  }
  int learners = numbers.size() > 0 ? numbers[0] : 50;
  int reviews = numbers.size() > 1 ? numbers[1] : 20;
  int rounds = numbers.size() > 2 ? numbers[2] : 5;

  auto setup = set_up(flags);
  if (!setup) return 1;
  SystemClock clock;
  storage::UserRepository users(*setup->database);
  // Runs of the same database (a benchmark script measuring one setup after another) get
  // learners of their own.
  const std::string run = std::to_string(clock.unix_now()) + "-" + std::to_string(::getpid());

  auto topic = setup->database->query_one(
      "SELECT t.subject_id, t.id FROM topics t WHERE t.study_mode = 'hafalan' AND t.retired = 0 ORDER BY t.id LIMIT 1");
  Target target{topic->integer(0), topic->integer(1)};
  ssl::context tls(ssl::context::tls_client);
  tls.load_verify_file(setup->ca_file);
  tls.set_verify_mode(ssl::verify_peer);

  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(learners));
  std::atomic<long> failures{0};
  double review_seconds = 0, total_seconds = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> tokens;
    for (int i = 0; i < learners; ++i) {
      std::string name = run + "-" + std::to_string(round) + "-" + std::to_string(i);
      auto user = users.create({"Pelajar " + name, "pelajar" + name + "@example.com", std::nullopt, std::nullopt},
                               clock.unix_now());
      tokens.push_back(setup->tokens->issue(user.id));
    }
    asio::io_context io;
    Phase phase;
    auto started = Steady::now();
    for (int i = 0; i < learners; ++i) {
      std::make_shared<Learner>(io, tls, setup->endpoint, tokens[static_cast<std::size_t>(i)], target, reviews, phase,
                                latencies[static_cast<std::size_t>(i)], failures)
          ->start();
    }
    io.run();  // one client thread: the service keeps its own threads
    total_seconds += std::chrono::duration<double>(Steady::now() - started).count();
    if (phase.first_review) {
      review_seconds += std::chrono::duration<double>(phase.last_receipt - *phase.first_review).count();
    }
  }

  std::vector<double> all, first, rest;
  for (auto& part : latencies) {
    all.insert(all.end(), part.begin(), part.end());
    // A learner's first review meets the other learners' handshakes and session starts.
    for (std::size_t i = 0; i < part.size(); ++i) {
      (i % static_cast<std::size_t>(reviews) == 0 ? first : rest).push_back(part[i]);
    }
  }
  std::sort(all.begin(), all.end());
  std::sort(first.begin(), first.end());
  std::sort(rest.begin(), rest.end());
  double rate = review_seconds > 0 ? static_cast<double>(all.size()) / review_seconds : 0;
  double p50 = percentile(all, 0.50), p99 = percentile(all, 0.99);

  std::printf("POST /study/review, %d learners (start + %d reviews each) x %d rounds, keep-alive HTTPS, %s\n",
              learners, reviews, rounds,
              setup->local ? (std::to_string(setup->threads) + " service threads").c_str() : setup->label.c_str());
  std::printf("  wall time:          %.2f s (review phase %.2f s)\n", total_seconds, review_seconds);
  std::printf("  reviews:            %zu of %d (failed requests %ld)\n", all.size(), learners * reviews * rounds,
              failures.load());
  std::printf("  reviews per second: %.0f   (goal >= 2000: %.2fx)\n", rate, rate / 2000.0);
  std::printf("  latency p50:        %.2f ms\n", p50);
  std::printf("  latency p99:        %.2f ms (goal <= 25 ms: %.2fx)\n", p99, p99 / 25.0);
  std::printf("  p99 of first reviews %.2f ms, of the others %.2f ms\n", percentile(first, 0.99),
              percentile(rest, 0.99));

  std::printf("RUN %s\n", run.c_str());
  std::printf("RESULT %s %.0f %.2f\n", setup->label.c_str(), rate, p99);

  if (setup->local) {
    setup->local->app->stop();
    setup->local->app->wait();
    std::error_code ec;
    std::filesystem::remove_all(setup->local->settings.data_dir.parent_path(), ec);
  }
  return failures.load() == 0 && all.size() == static_cast<std::size_t>(learners * reviews * rounds) ? 0 : 1;
}
