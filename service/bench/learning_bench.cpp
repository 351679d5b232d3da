// Review throughput and latency: 50 learners at once on loopback, each over one keep-alive
// HTTPS connection, start a memorisation session and send 20 reviews one after another; halfway
// each starts a second session (a start amid the others' reviews) and answers from that one.
// The scenario runs `rounds` times with fresh learners; the rate counts the review phase
// (first review sent to last receipt read), apart from connecting and the first start.
// Beside it, in the same run, the floor: once every learner of a round is done, the same
// learners over the same connections send as many authenticated no-op requests (`GET
// /auth/me`), so a machine busy with other work shows in both figures, not only in ours.
// Usage: lumra-learning-bench [learners=50] [reviews=20] [rounds=5]
//          [--url https://HOST:PORT --ca CA.pem --database DB --token-secret-file FILE --label
//          NAME]
// With --url the load goes to a service already running there (an instance, or nginx in front
// of several); learners are made in its database and signed with its token secret, so the run
// measures reviews only. The last line is `RESULT <label> <reviews/s> <p99 ms>` for scripts.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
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

// What a round's learners measure; the client side runs on one thread, so no locking.
struct Samples {
  std::vector<double> reviews;       // ms, in the order sent
  std::vector<bool> first_review;    // the learner's first review: meets the handshakes
  std::vector<double> first_starts;  // ms: at connection time, all learners at once
  std::vector<double> later_starts;  // ms: amid the other learners' reviews
  std::vector<double> floor;         // ms: the authenticated no-op
};

// Shared by all learners of a round.
struct Phase {
  std::optional<Steady::time_point> first_review, first_floor;
  Steady::time_point last_receipt, last_floor;
  int studying = 0;  // learners not yet done with their reviews (done or failed)
  std::vector<std::function<void()>> floor_waiting;
};

struct Target {
  std::int64_t subject_id = 0;
  std::int64_t topic_id = 0;
};

double elapsed_ms(Steady::time_point since) {
  return std::chrono::duration<double, std::milli>(Steady::now() - since).count();
}

class Learner : public std::enable_shared_from_this<Learner> {
 public:
  Learner(asio::io_context& io, ssl::context& tls, tcp::endpoint endpoint, std::string token,
          Target target, int reviews, Phase& phase, Samples& samples, std::atomic<long>& failures)
      : stream_(asio::make_strand(io), tls),
        endpoint_(endpoint),
        token_(std::move(token)),
        target_(target),
        reviews_(reviews),
        phase_(phase),
        samples_(samples),
        failures_(failures) {}

  void start() {
    ++phase_.studying;
    beast::get_lowest_layer(stream_).async_connect(
        endpoint_, [self = shared_from_this()](beast::error_code ec) {
          if (ec) return self->fail();
          self->stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
            if (ec) return self->fail();
            self->start_session(self->samples_.first_starts);
          });
        });
  }

 private:
  void start_session(std::vector<double>& timings) {
    auto started = Steady::now();
    send(http::verb::post, "/api/v1/study/start",
         json::object{{"subject_id", target_.subject_id}, {"topic_id", target_.topic_id}},
         [self = shared_from_this(), started, &timings](const json::object& data) {
           timings.push_back(elapsed_ms(started));
           self->session_id_ = data.at("session_id").as_int64();
           self->cards_.clear();
           self->next_card_ = 0;
           for (const auto& card : data.at("cards").as_array()) {
             self->cards_.push_back(card.as_object().at("id").as_int64());
           }
           self->next_review();
         });
  }

  void next_review() {
    if (done_ == reviews_ || next_card_ >= cards_.size()) return finish_studying();
    // Halfway, a second session: its start meets the other learners' reviews.
    if (done_ == reviews_ / 2 && done_ > 0 && !restarted_) {
      restarted_ = true;
      return start_session(samples_.later_starts);
    }
    char interaction[40];
    std::snprintf(interaction, sizeof interaction, "00000000-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(++counter));
    json::object body{{"card_id", cards_[next_card_++]}, {"rating", 2},
                      {"interaction_id", interaction},   {"option_id", 0},
                      {"time_spent_ms", 3000},           {"session_id", session_id_}};
    auto started = Steady::now();
    if (!phase_.first_review) phase_.first_review = started;
    send(http::verb::post, "/api/v1/study/review", body,
         [self = shared_from_this(), started](const json::object&) {
           self->phase_.last_receipt = Steady::now();
           self->samples_.reviews.push_back(elapsed_ms(started));
           self->samples_.first_review.push_back(self->done_ == 0);
           ++self->done_;
           self->next_review();
         });
  }

  // The floor starts once every learner of the round is done, so it never overlaps reviews.
  void finish_studying() {
    if (finished_) return;
    finished_ = true;
    if (!failed_)
      phase_.floor_waiting.push_back([self = shared_from_this()] { self->next_floor(); });
    if (--phase_.studying > 0) return;
    phase_.first_floor = Steady::now();
    for (auto& go : std::exchange(phase_.floor_waiting, {})) go();
  }

  void next_floor() {
    if (floor_done_ == reviews_) return;
    auto started = Steady::now();
    send(http::verb::get, "/api/v1/auth/me", std::nullopt,
         [self = shared_from_this(), started](const json::object&) {
           self->phase_.last_floor = Steady::now();
           self->samples_.floor.push_back(elapsed_ms(started));
           ++self->floor_done_;
           self->next_floor();
         });
  }

  template <typename Then>
  void send(http::verb method, const std::string& path, const std::optional<json::object>& body,
            Then then) {
    request_ = {method, path, 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::authorization, "Bearer " + token_);
    if (body) {
      request_.set(http::field::content_type, "application/json");
      request_.body() = json::serialize(*body);
    }
    request_.keep_alive(true);
    request_.prepare_payload();
    http::async_write(
        stream_, request_, [self = shared_from_this(), then](beast::error_code ec, std::size_t) {
          if (ec) return self->fail();
          self->response_ = {};
          http::async_read(
              self->stream_, self->buffer_, self->response_,
              [self, then](beast::error_code ec, std::size_t) {
                if (ec || self->response_.result_int() != 200) return self->fail();
                then(json::parse(self->response_.body()).as_object().at("data").as_object());
              });
        });
  }
  void fail() {
    ++failures_;
    failed_ = true;
    finish_studying();
  }

  static inline std::atomic<unsigned long long> counter{0};
  beast::ssl_stream<beast::tcp_stream> stream_;
  tcp::endpoint endpoint_;
  std::string token_;
  Target target_;
  int reviews_;
  Phase& phase_;
  Samples& samples_;
  std::atomic<long>& failures_;
  int done_ = 0;
  int floor_done_ = 0;
  bool restarted_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::int64_t session_id_ = 0;
  std::vector<std::int64_t> cards_;
  std::size_t next_card_ = 0;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};

// The machine's load average over the last minute, as the kernel reports it.
double load_average() {
  double one = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &one) != 1) one = 0;
    std::fclose(file);
  }
  return one;
}

double sorted_percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return percentile(values, p);
}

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
  setup.endpoint =
      *resolver.resolve(url.substr(host_start, colon - host_start), url.substr(colon + 1)).begin();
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
      "SELECT t.subject_id, t.id FROM topics t WHERE t.study_mode = 'hafalan' AND t.retired = 0 "
      "ORDER BY t.id LIMIT 1");
  Target target{topic->integer(0), topic->integer(1)};
  ssl::context tls(ssl::context::tls_client);
  tls.load_verify_file(setup->ca_file);
  tls.set_verify_mode(ssl::verify_peer);

  Samples samples;
  std::atomic<long> failures{0};
  double review_seconds = 0, floor_seconds = 0, total_seconds = 0;
  const double load_before = load_average();
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> tokens;
    for (int i = 0; i < learners; ++i) {
      std::string name = run + "-" + std::to_string(round) + "-" + std::to_string(i);
      auto user = users.create(
          {"Pelajar " + name, "pelajar" + name + "@example.com", std::nullopt, std::nullopt},
          clock.unix_now());
      tokens.push_back(setup->tokens->issue(user.id));
    }
    asio::io_context io;
    Phase phase;
    auto started = Steady::now();
    for (int i = 0; i < learners; ++i) {
      std::make_shared<Learner>(io, tls, setup->endpoint, tokens[static_cast<std::size_t>(i)],
                                target, reviews, phase, samples, failures)
          ->start();
    }
    io.run();  // one client thread: the service keeps its own threads
    total_seconds += std::chrono::duration<double>(Steady::now() - started).count();
    if (phase.first_review) {
      review_seconds +=
          std::chrono::duration<double>(phase.last_receipt - *phase.first_review).count();
    }
    if (phase.first_floor && phase.last_floor > *phase.first_floor) {
      floor_seconds += std::chrono::duration<double>(phase.last_floor - *phase.first_floor).count();
    }
  }
  const double load_after = load_average();

  std::vector<double> first, rest;
  for (std::size_t i = 0; i < samples.reviews.size(); ++i) {
    (samples.first_review[i] ? first : rest).push_back(samples.reviews[i]);
  }
  const std::size_t acknowledged = samples.reviews.size();
  double rate = review_seconds > 0 ? static_cast<double>(acknowledged) / review_seconds : 0;
  double floor_rate =
      floor_seconds > 0 ? static_cast<double>(samples.floor.size()) / floor_seconds : 0;
  double p50 = sorted_percentile(samples.reviews, 0.50),
         p99 = sorted_percentile(samples.reviews, 0.99);
  double floor_p50 = sorted_percentile(samples.floor, 0.50),
         floor_p99 = sorted_percentile(samples.floor, 0.99);
  double start_p99 = sorted_percentile(samples.later_starts, 0.99);

  std::printf(
      "POST /study/review, %d learners (start + %d reviews each, a second start halfway) x %d "
      "rounds, "
      "keep-alive HTTPS, %s\n",
      learners, reviews, rounds,
      setup->local ? (std::to_string(setup->threads) + " service threads").c_str()
                   : setup->label.c_str());
  std::printf("  load average:       %.2f before, %.2f after (1 minute, the whole machine)\n",
              load_before, load_after);
  std::printf("  wall time:          %.2f s (review phase %.2f s, floor phase %.2f s)\n",
              total_seconds, review_seconds, floor_seconds);
  std::printf("  reviews:            %zu of %d (failed requests %ld)\n", acknowledged,
              learners * reviews * rounds, failures.load());
  std::printf(
      "  reviews per second: %.0f   (goal >= 10000: %.2fx; floor %.0f no-op requests/s: %.2f of "
      "it)\n",
      rate, rate / 10000.0, floor_rate, floor_rate > 0 ? rate / floor_rate : 0);
  std::printf("  review p50:         %.2f ms (floor %.2f ms)\n", p50, floor_p50);
  std::printf("  review p99:         %.2f ms (goal <= 15 ms: %.2fx; floor %.2f ms)\n", p99,
              p99 / 15.0, floor_p99);
  std::printf("  p99 of first reviews %.2f ms, of the others %.2f ms\n",
              sorted_percentile(first, 0.99), sorted_percentile(rest, 0.99));
  std::printf(
      "  session start p99:  %.2f ms amid reviews (goal <= 10 ms: %.2fx; p50 %.2f ms, %zu "
      "starts)\n",
      start_p99, start_p99 / 10.0, sorted_percentile(samples.later_starts, 0.50),
      samples.later_starts.size());
  std::printf(
      "  first starts:       p50 %.2f ms, p99 %.2f ms (all learners at once, beside their "
      "handshakes)\n",
      sorted_percentile(samples.first_starts, 0.50), sorted_percentile(samples.first_starts, 0.99));

  std::printf("RUN %s\n", run.c_str());
  std::printf("RESULT %s %.0f %.2f\n", setup->label.c_str(), rate, p99);

  if (setup->local) {
    setup->local->app->stop();
    setup->local->app->wait();
    std::error_code ec;
    std::filesystem::remove_all(setup->local->settings.data_dir.parent_path(), ec);
  }
  return failures.load() == 0 &&
                 acknowledged == static_cast<std::size_t>(learners * reviews * rounds)
             ? 0
             : 1;
}
