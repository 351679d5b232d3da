// A full classroom in one versus match: participants on loopback, each over one keep-alive
// HTTPS connection, poll as the match screen does (the match every 1.5 s, then the question or
// the review, then the standings) and answer each question once at a random moment. The host
// starts the match once everyone has joined; the service's own clock runs it to the end.
// Prints the p50/p99 latency of the polls and answers during the match, per kind and in all,
// and every failed request.
// Usage: lumra-versus-load [participants=1000] [questions=3] [seconds per question=10]
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "service/bench/bench_service.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = boost::json;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;
using namespace lumra::service;
using bench::percentile;

namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(1500);
constexpr std::size_t kMostQueued = 6;

struct Tally {
  std::map<std::string, std::vector<double>> latencies;  // by kind of request
  std::map<std::string, long> failures;                  // by kind and status
  long stage_moved_on = 0;
  long skipped_polls = 0;
  int gone =
      0;  // participants whose connection broke  // beats that found the previous requests still
          // waiting  // a question or review asked for just after the stage changed (409)
  int joined = 0;
  int join_settled = 0;  // joined, refused or cut off
  int finished = 0;
};

class Participant : public std::enable_shared_from_this<Participant> {
 public:
  Participant(asio::io_context& io, ssl::context& tls, tcp::endpoint endpoint, std::string token,
              std::string code, Tally& tally, unsigned seed)
      : stream_(io, tls),
        poll_timer_(io),
        answer_timer_(io),
        endpoint_(endpoint),
        token_(std::move(token)),
        base_("/api/v1/versus/matches/" + code),
        tally_(tally),
        random_(seed) {}

  void connect_and_join() {
    beast::get_lowest_layer(stream_).async_connect(endpoint_, [self = shared_from_this()](
                                                                  beast::error_code ec) {
      if (ec) return self->failed("connect", 0);
      // As the service does: small requests go out at once, not after the last one's ACK.
      beast::error_code ignored;
      beast::get_lowest_layer(self->stream_).socket().set_option(tcp::no_delay(true), ignored);
      self->stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
        if (ec) return self->failed("handshake", 0);
        self->request(http::verb::post, "/join", "{}", "join", [self](const json::value* joined) {
          ++self->tally_.join_settled;
          if (joined) ++self->tally_.joined;
        });
      });
    });
  }

  // Polls on a fixed beat from a random point in the first period, as screens opened at
  // different moments would.
  void start_polling() {
    poll_timer_.expires_after(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1499)(random_)));
    wait_for_beat();
  }

 private:
  void wait_for_beat() {
    poll_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (ec || self->done_) return;
      self->poll_timer_.expires_at(self->poll_timer_.expiry() + kPollEvery);
      // A service that cannot keep up would see the queue grow without end; the beat is
      // skipped instead, and counted.
      if (self->queue_.size() >= kMostQueued) {
        ++self->tally_.skipped_polls;
        return self->wait_for_beat();
      }
      self->enqueue(http::verb::get, "", "", "match",
                    [self](const json::value& data) { self->on_match(data); });
      self->wait_for_beat();
    });
  }

  void on_match(const json::value& data) {
    std::string status(data.at("status").as_string());
    auto self = shared_from_this();
    if (status == "in_progress") {
      enqueue(http::verb::get, "/current-question", "", "current-question",
              [self](const json::value& question) { self->on_question(question); });
      enqueue(http::verb::get, "/leaderboard", "", "leaderboard", [](const json::value&) {});
    } else if (status == "round_review") {
      enqueue(http::verb::get, "/round-review", "", "round-review", [](const json::value&) {});
      enqueue(http::verb::get, "/leaderboard", "", "leaderboard", [](const json::value&) {});
    } else if (status == "finished") {
      enqueue(http::verb::get, "/leaderboard", "", "leaderboard", [self](const json::value&) {
        if (!self->done_) ++self->tally_.finished;
        self->done_ = true;
        self->poll_timer_.cancel();
      });
    }
  }

  // A new question is answered once, after a pause of its own within the time limit.
  void on_question(const json::value& question) {
    std::int64_t id = question.at("id").as_int64();
    if (id == answered_question_ || question.at("has_answered").as_bool()) return;
    answered_question_ = id;
    const auto& options = question.at("options").as_array();
    std::int64_t option =
        options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random_)]
            .at("id")
            .as_int64();
    int remaining_ms = static_cast<int>(question.at("time_remaining_sec").as_int64()) * 1000;
    int pause =
        std::uniform_int_distribution<int>(200, std::max(300, remaining_ms - 1500))(random_);
    answer_timer_.expires_after(std::chrono::milliseconds(pause));
    answer_timer_.async_wait([self = shared_from_this(), id, option, pause](beast::error_code ec) {
      if (ec) return;
      json::object body{
          {"match_question_id", id}, {"selected_option_id", option}, {"response_time_ms", pause}};
      self->enqueue(http::verb::post, "/answer", json::serialize(body), "answer",
                    [](const json::value&) {});
    });
  }

  // One connection, so requests queue and go one after another (no pipelining); each one's
  // latency is measured from when it is written.
  struct Pending {
    http::verb method;
    std::string path, body, kind;
    std::function<void(const json::value&)> then;
  };
  void enqueue(http::verb method, std::string path, std::string body, std::string kind,
               std::function<void(const json::value&)> then) {
    queue_.push_back({method, std::move(path), std::move(body), std::move(kind), std::move(then)});
    if (!busy_) next();
  }
  void next() {
    if (queue_.empty()) {
      busy_ = false;
      return;
    }
    busy_ = true;
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    request(pending.method, pending.path, pending.body, pending.kind,
            [self = shared_from_this(), then = std::move(pending.then)](const json::value* data) {
              if (data) then(*data);
              self->next();
            });
  }

  // `done` is called once the answer is in: with its `data`, or with nothing when it was refused.
  void request(http::verb method, const std::string& path, const std::string& body,
               const std::string& kind, std::function<void(const json::value*)> done) {
    request_ = {method, base_ + path, 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::authorization, "Bearer " + token_);
    if (method == http::verb::post) request_.set(http::field::content_type, "application/json");
    request_.keep_alive(true);
    request_.body() = body;
    request_.prepare_payload();
    auto sent = Steady::now();
    http::async_write(
        stream_, request_,
        [self = shared_from_this(), kind, done, sent](beast::error_code ec, std::size_t) {
          if (ec) return self->failed(kind, 0);
          self->response_ = {};
          http::async_read(
              self->stream_, self->buffer_, self->response_,
              [self, kind, done, sent](beast::error_code ec, std::size_t) {
                if (ec) return self->failed(kind, 0);
                self->tally_.latencies[kind].push_back(
                    std::chrono::duration<double, std::milli>(Steady::now() - sent).count());
                unsigned status = self->response_.result_int();
                if (status == 409 && (kind == "current-question" || kind == "round-review")) {
                  ++self->tally_.stage_moved_on;
                  return done(nullptr);
                }
                if (status != 200) {
                  self->failed(kind, status);
                  return done(nullptr);
                }
                // The standings are only read, as a screen that shows them would.
                json::value data = kind == "leaderboard"
                                       ? json::value()
                                       : json::parse(self->response_.body()).at("data");
                done(&data);
              });
        });
  }

  void failed(const std::string& kind, unsigned status) {
    ++tally_.failures[kind + (status ? " " + std::to_string(status) : " (connection)")];
    if (status == 0) {
      if (!done_) ++tally_.gone;
      if (kind == "connect" || kind == "handshake" || kind == "join") ++tally_.join_settled;
      done_ = true;  // the connection is gone
      poll_timer_.cancel();
      answer_timer_.cancel();
    }
  }

  beast::ssl_stream<beast::tcp_stream> stream_;
  asio::steady_timer poll_timer_;
  asio::steady_timer answer_timer_;
  tcp::endpoint endpoint_;
  std::string token_;
  std::string base_;
  Tally& tally_;
  std::mt19937 random_;
  std::deque<Pending> queue_;
  bool busy_ = false;
  bool done_ = false;
  std::int64_t answered_question_ = 0;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};

}  // namespace

int main(int argc, char** argv) {
  int participants = argc > 1 ? std::atoi(argv[1]) : 1000;
  int questions = argc > 2 ? std::atoi(argv[2]) : 3;
  int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  auto service = bench::start_bench_service("lumra-versus-load");
  if (!service) return 1;
  auto& services = service->app->services();
  SystemClock clock;

  std::vector<std::string> tokens;
  for (int i = 0; i < participants; ++i) {
    auto user = services.users.create(
        {"Peserta " + std::to_string(i + 1), "peserta" + std::to_string(i + 1) + "@example.com",
         std::nullopt, std::nullopt},
        clock.unix_now());
    tokens.push_back(services.access_tokens.issue(user.id));
  }
  auto subject = services.database.query_one(
      "SELECT t.subject_id FROM topics t JOIN cards c ON c.topic_id = t.id WHERE t.owner_id IS "
      "NULL GROUP BY "
      "t.subject_id ORDER BY COUNT(*) DESC LIMIT 1");
  std::string code = services.versus.create(
      {"Kuis Kelas", subject->integer(0), std::nullopt, questions, seconds}, std::nullopt);

  ssl::context tls(ssl::context::tls_client);
  tls.load_verify_file(service->ca_file().string());
  tls.set_verify_mode(ssl::verify_peer);
  asio::io_context io;
  Tally tally;
  std::vector<std::shared_ptr<Participant>> everyone;
  for (int i = 0; i < participants; ++i) {
    everyone.push_back(std::make_shared<Participant>(io, tls, service->endpoint,
                                                     tokens[static_cast<std::size_t>(i)], code,
                                                     tally, static_cast<unsigned>(i + 1)));
  }
  // Joining (connections, handshakes, joins) first; it is not part of the match's figures.
  auto join_started = Steady::now();
  for (auto& participant : everyone) participant->connect_and_join();
  while (tally.join_settled < participants && io.run_one()) {
  }
  double join_seconds = std::chrono::duration<double>(Steady::now() - join_started).count();
  auto join_latencies = tally.latencies["join"];
  tally.latencies.erase("join");

  for (auto& participant : everyone) participant->start_polling();
  // Everyone sits in the lobby for a few polls, then the host starts.
  asio::steady_timer host(io);
  host.expires_after(std::chrono::seconds(3));
  host.async_wait([&](beast::error_code) { services.versus.start(code); });
  auto match_started = Steady::now();
  // A match that does not end in twice its length plus a minute is reported as it stands.
  asio::steady_timer give_up(io);
  give_up.expires_after(std::chrono::seconds(2 * questions * (seconds + 10) + 60));
  give_up.async_wait([&](beast::error_code ec) {
    if (!ec) io.stop();
  });
  asio::steady_timer watch(io);
  int ticks = 0;
  std::function<void()> look = [&] {
    watch.expires_after(std::chrono::milliseconds(500));
    watch.async_wait([&](beast::error_code ec) {
      if (ec) return;
      if (tally.finished + tally.gone >= participants) {
        give_up.cancel();
        return;
      }
      if (++ticks % 20 == 0) {
        std::size_t requests = 0;
        for (const auto& [kind, latencies] : tally.latencies) requests += latencies.size();
        std::fprintf(stderr, "  ... %.0f s: %zu requests, %d at the podium\n",
                     std::chrono::duration<double>(Steady::now() - match_started).count(), requests,
                     tally.finished);
      }
      look();
    });
  };
  look();
  io.restart();  // it stopped when the joins left it without work
  io.run();
  double match_seconds = std::chrono::duration<double>(Steady::now() - match_started).count();

  std::vector<double> all;
  std::printf(
      "versus match: %d participants, %d questions of %d s, keep-alive HTTPS on loopback, %u "
      "service "
      "threads, one client thread\n",
      participants, questions, seconds, service->settings.threads);
  std::printf("  joined: %d of %d\n", tally.joined, participants);
  std::sort(join_latencies.begin(), join_latencies.end());
  std::printf("  joining (connect, TLS, join): %.2f s, join p50 %.2f ms, p99 %.2f ms\n",
              join_seconds, percentile(join_latencies, 0.5), percentile(join_latencies, 0.99));
  std::printf("  match: %.1f s from the lobby to the last podium, %d of %d saw the podium\n",
              match_seconds, tally.finished, participants);
  for (auto& [kind, latencies] : tally.latencies) {
    std::sort(latencies.begin(), latencies.end());
    all.insert(all.end(), latencies.begin(), latencies.end());
    std::printf("  %-17s %7zu requests  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", kind.c_str(),
                latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                latencies.empty() ? 0 : latencies.back());
  }
  std::sort(all.begin(), all.end());
  double p99 = percentile(all, 0.99);
  long errors = 0;
  for (const auto& [what, count] : tally.failures) errors += count;
  std::printf(
      "  all               %7zu requests  p50 %7.2f ms  p99 %7.2f ms  (goal p99 <= 50 ms: %.2fx)\n",
      all.size(), percentile(all, 0.5), p99, p99 / 50.0);
  std::printf("  %.0f requests per second during the match\n",
              static_cast<double>(all.size()) / match_seconds);
  std::printf("  errors: %ld", errors);
  for (const auto& [what, count] : tally.failures) std::printf("  [%s: %ld]", what.c_str(), count);
  std::printf("\n  question or review asked for just as the stage changed (409, expected): %ld\n",
              tally.stage_moved_on);
  std::printf("  polls skipped because the previous requests were still waiting: %ld\n",
              tally.skipped_polls);

  service->app->stop();
  service->app->wait();
  std::error_code ec;
  std::filesystem::remove_all(service->settings.data_dir.parent_path(), ec);
  return errors == 0 && tally.finished == participants && tally.skipped_polls == 0 ? 0 : 1;
}
