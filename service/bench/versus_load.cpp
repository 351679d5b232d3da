// A full classroom in one versus match: participants on loopback, each over one keep-alive
// HTTPS connection, poll as the match screen does (the match every 1.5 s, then the question or
// the review, then the standings), answer each question once at a random moment and fetch the
// standings after it. Unless told not to, they accept gzip and inflate what comes compressed,
// as a browser does. The host starts the match once everyone has joined; the service's own clock
// runs it to the end. Then, as a floor for this machine at that moment, the same participants
// send the same number of requests per beat to /healthz (no account, no match: TLS, HTTP and
// the client only).
// Prints the p50/p99 latency of the polls and answers during the match, per kind and in all,
// the floor's beside them, and every failed request.
// Usage: lumra-versus-load [participants=1000] [questions=3] [seconds per question=10]
//                          [client threads=2] [accept gzip: 1 or 0, default 1]
#include <zlib.h>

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
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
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
constexpr auto kFloorLength = std::chrono::seconds(15);

// What the participants of one client thread saw; only that thread writes it.
struct Tally {
  std::map<std::string, std::vector<double>> latencies;  // by kind of request
  std::map<std::string, long> failures;                  // by kind and status
  long stage_moved_on = 0;  // a question or review asked for just after the stage changed (409)
  long skipped_polls = 0;   // beats that found the previous requests still waiting
  long compressed = 0;      // answers that came gzip
  long wire_bytes = 0;
  long standings_read = 0;
  long sampled_wire_bytes = 0, sampled_json_bytes = 0;  // the answers inflated and parsed
};

// What the main thread watches across the client threads.
struct Progress {
  std::atomic<int> joined{0};
  std::atomic<int> join_settled{0};  // joined, refused or cut off
  std::atomic<int> finished{0};      // saw the podium
  std::atomic<int> gone{0};          // the connection broke
  std::atomic<long> requests{0};
};

std::optional<std::string> gunzip(const std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  std::string out;
  char chunk[64 * 1024];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

class Participant : public std::enable_shared_from_this<Participant> {
 public:
  Participant(asio::io_context& io, ssl::context& tls, tcp::endpoint endpoint, std::string token,
              std::string code, bool gzip, Tally& tally, Progress& progress, unsigned seed)
      : gzip_(gzip),
        stream_(io, tls),
        poll_timer_(io),
        answer_timer_(io),
        endpoint_(endpoint),
        token_(std::move(token)),
        base_("/api/v1/versus/matches/" + code),
        tally_(tally),
        progress_(progress),
        random_(seed) {}

  void connect_and_join() {
    beast::get_lowest_layer(stream_).async_connect(
        endpoint_, [self = shared_from_this()](beast::error_code ec) {
          if (ec) return self->failed("connect", 0);
          // As the service does: small requests go out at once, not after the last one's ACK.
          beast::error_code ignored;
          beast::get_lowest_layer(self->stream_).socket().set_option(tcp::no_delay(true), ignored);
          self->stream_.async_handshake(ssl::stream_base::client, [self](beast::error_code ec) {
            if (ec) return self->failed("handshake", 0);
            self->request(http::verb::post, self->base_ + "/join", "{}", "join",
                          [self](const json::value* joined) {
                            ++self->progress_.join_settled;
                            if (joined) ++self->progress_.joined;
                          });
          });
        });
  }

  // Polls on a fixed beat from a random point in the first period, as screens opened at
  // different moments would.
  void start_polling() {
    poll_timer_.expires_after(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1499)(random_)));
    wait_for_beat([self = shared_from_this()] {
      self->enqueue(http::verb::get, self->base_, "", "match",
                    [self](const json::value& data) { self->on_match(data); });
    });
  }

  // The floor: on the same beat, as many requests as a poll of a running match makes (the
  // match, the question, the standings), each to /healthz.
  void start_floor(Steady::time_point until) {
    if (gone_) return;
    done_ = false;
    poll_timer_.expires_after(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1499)(random_)));
    wait_for_beat([self = shared_from_this(), until] {
      if (Steady::now() >= until) {
        self->done_ = true;
        return;
      }
      for (int i = 0; i < 3; ++i) {
        self->enqueue(http::verb::get, "/healthz", "", "floor", [](const json::value&) {});
      }
    });
  }

 private:
  void wait_for_beat(std::function<void()> beat) {
    poll_timer_.async_wait(
        [self = shared_from_this(), beat = std::move(beat)](beast::error_code ec) mutable {
          if (ec || self->done_) return;
          self->poll_timer_.expires_at(self->poll_timer_.expiry() + kPollEvery);
          // A service that cannot keep up would see the queue grow without end; the beat is
          // skipped instead, and counted.
          if (self->queue_.size() >= kMostQueued) {
            ++self->tally_.skipped_polls;
          } else {
            beat();
          }
          self->wait_for_beat(std::move(beat));
        });
  }

  void on_match(const json::value& data) {
    std::string status(data.at("status").as_string());
    auto self = shared_from_this();
    if (status == "in_progress") {
      enqueue(http::verb::get, base_ + "/current-question", "", "current-question",
              [self](const json::value& question) { self->on_question(question); });
      fetch_standings();
    } else if (status == "round_review") {
      enqueue(http::verb::get, base_ + "/round-review", "", "round-review",
              [](const json::value&) {});
      fetch_standings();
    } else if (status == "finished") {
      enqueue(http::verb::get, base_ + "/leaderboard", "", "leaderboard",
              [self](const json::value&) {
                if (!self->at_podium_) ++self->progress_.finished;
                self->at_podium_ = self->done_ = true;
                self->poll_timer_.cancel();
              });
    }
  }

  void fetch_standings() {
    enqueue(http::verb::get, base_ + "/leaderboard", "", "leaderboard", [](const json::value&) {});
  }

  // A new question is answered once, after a pause of its own within the time limit; the
  // standings are fetched once the answer is in, as the screen does.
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
      self->enqueue(http::verb::post, self->base_ + "/answer", json::serialize(body), "answer",
                    [self](const json::value&) { self->fetch_standings(); });
    });
  }

  // One connection, so requests queue and go one after another (no pipelining); each one's
  // latency is measured from when it is written until its last byte is read.
  struct Pending {
    http::verb method;
    std::string target, body, kind;
    std::function<void(const json::value&)> then;
  };
  void enqueue(http::verb method, std::string target, std::string body, std::string kind,
               std::function<void(const json::value&)> then) {
    if (gone_) return;
    queue_.push_back(
        {method, std::move(target), std::move(body), std::move(kind), std::move(then)});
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
    request(pending.method, pending.target, pending.body, pending.kind,
            [self = shared_from_this(), then = std::move(pending.then)](const json::value* data) {
              if (data) then(*data);
              self->next();
            });
  }

  // `done` is called once the answer is in: with its `data`, or with nothing when it was refused.
  void request(http::verb method, const std::string& target, const std::string& body,
               const std::string& kind, std::function<void(const json::value*)> done) {
    request_ = {method, target, 11};
    request_.set(http::field::host, "127.0.0.1");
    request_.set(http::field::authorization, "Bearer " + token_);
    if (gzip_) request_.set(http::field::accept_encoding, "deflate, gzip");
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
                ++self->progress_.requests;
                self->on_response(kind, done);
              });
        });
  }

  void on_response(const std::string& kind, const std::function<void(const json::value*)>& done) {
    unsigned status = response_.result_int();
    if (status == 409 && (kind == "current-question" || kind == "round-review")) {
      ++tally_.stage_moved_on;
      return done(nullptr);
    }
    if (status != 200) {
      failed(kind, status);
      return done(nullptr);
    }
    std::string& body = response_.body();
    tally_.wire_bytes += static_cast<long>(body.size());
    bool compressed = beast::iequals(response_[http::field::content_encoding], "gzip");
    tally_.compressed += compressed ? 1 : 0;
    // A thousand screens would each inflate and parse the standings on machines of their own;
    // here they share two cores with the service, so one standings answer in 50 is inflated and
    // parsed (to be sure of what came), and the others only read to their last byte.
    if (kind == "leaderboard" && ++tally_.standings_read % 50 != 0) {
      static const json::value nothing;
      return done(&nothing);
    }
    tally_.sampled_wire_bytes += static_cast<long>(body.size());
    if (compressed) {
      auto inflated = gunzip(body);
      if (!inflated) {
        failed(kind + " (gzip)", status);
        return done(nullptr);
      }
      body = std::move(*inflated);
    }
    tally_.sampled_json_bytes += static_cast<long>(body.size());
    boost::system::error_code ec;
    json::value parsed = json::parse(body, ec);
    if (ec || !parsed.is_object() || !parsed.as_object().contains("data")) {
      failed(kind + " (not JSON)", status);
      return done(nullptr);
    }
    done(&parsed.as_object()["data"]);
  }

  void failed(const std::string& kind, unsigned status) {
    ++tally_.failures[kind + (status ? " " + std::to_string(status) : " (connection)")];
    if (status == 0) {
      if (!gone_) ++progress_.gone;
      if (kind == "connect" || kind == "handshake" || kind == "join") ++progress_.join_settled;
      gone_ = done_ = true;  // the connection is gone
      poll_timer_.cancel();
      answer_timer_.cancel();
    }
  }

  bool gzip_;
  beast::ssl_stream<beast::tcp_stream> stream_;
  asio::steady_timer poll_timer_;
  asio::steady_timer answer_timer_;
  tcp::endpoint endpoint_;
  std::string token_;
  std::string base_;
  Tally& tally_;
  Progress& progress_;
  std::mt19937 random_;
  std::deque<Pending> queue_;
  bool busy_ = false;
  bool done_ = false;
  bool gone_ = false;
  bool at_podium_ = false;
  std::int64_t answered_question_ = 0;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
};

// One event loop per client thread; each participant lives on one of them only.
struct ClientThread {
  asio::io_context io{1};
  Tally tally;
  std::vector<std::shared_ptr<Participant>> participants;
  std::thread thread;
};

void print_line(const char* kind, std::vector<double>& latencies) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("  %-17s %7zu requests  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", kind,
              latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
              latencies.empty() ? 0 : latencies.back());
}

void sleep_until(const std::function<bool()>& done, Steady::time_point give_up) {
  while (!done() && Steady::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

}  // namespace

int main(int argc, char** argv) {
  int participants = argc > 1 ? std::atoi(argv[1]) : 1000;
  int questions = argc > 2 ? std::atoi(argv[2]) : 3;
  int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  int client_threads = std::max(1, argc > 4 ? std::atoi(argv[4]) : 2);
  bool gzip = argc > 5 ? std::atoi(argv[5]) != 0 : true;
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
  Progress progress;
  std::vector<std::unique_ptr<ClientThread>> threads;
  for (int t = 0; t < client_threads; ++t) threads.push_back(std::make_unique<ClientThread>());
  for (int i = 0; i < participants; ++i) {
    auto& home = *threads[static_cast<std::size_t>(i % client_threads)];
    home.participants.push_back(std::make_shared<Participant>(
        home.io, tls, service->endpoint, tokens[static_cast<std::size_t>(i)], code, gzip,
        home.tally, progress, static_cast<unsigned>(i + 1)));
  }
  // Every participant's work runs on its own thread's loop; the main thread only hands it out.
  auto on_each = [&](auto what) {
    for (auto& thread : threads) {
      for (auto& participant : thread->participants) {
        asio::post(thread->io, [participant, what] { what(*participant); });
      }
    }
  };
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep_running;
  for (auto& thread : threads) {
    keep_running.push_back(asio::make_work_guard(thread->io));
    thread->thread = std::thread([&io = thread->io] { io.run(); });
  }

  // Joining (connections, handshakes, joins) first; it is not part of the match's figures.
  auto join_started = Steady::now();
  on_each([](Participant& p) { p.connect_and_join(); });
  sleep_until([&] { return progress.join_settled >= participants; },
              Steady::now() + std::chrono::minutes(2));
  double join_seconds = std::chrono::duration<double>(Steady::now() - join_started).count();

  // Everyone sits in the lobby for a few polls, then the host starts.
  on_each([](Participant& p) { p.start_polling(); });
  auto match_started = Steady::now();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  services.versus.start(code);
  // A match that does not end in twice its length plus a minute is reported as it stands.
  auto give_up = match_started + std::chrono::seconds(2 * questions * (seconds + 10) + 60);
  auto next_note = Steady::now() + std::chrono::seconds(10);
  sleep_until(
      [&] {
        if (Steady::now() >= next_note) {
          next_note += std::chrono::seconds(10);
          std::fprintf(stderr, "  ... %.0f s: %ld requests, %d at the podium\n",
                       std::chrono::duration<double>(Steady::now() - match_started).count(),
                       progress.requests.load(), progress.finished.load());
        }
        return progress.finished + progress.gone >= participants;
      },
      give_up);
  double match_seconds = std::chrono::duration<double>(Steady::now() - match_started).count();
  long match_requests = progress.requests;

  // The floor, on the same connections once what the match left queued has drained.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  auto floor_until = Steady::now() + kFloorLength;
  on_each([floor_until](Participant& p) { p.start_floor(floor_until); });
  std::this_thread::sleep_for(kFloorLength + std::chrono::seconds(2));

  keep_running.clear();
  for (auto& thread : threads) thread->io.stop();
  for (auto& thread : threads) thread->thread.join();

  Tally all;
  for (auto& thread : threads) {
    for (auto& [kind, latencies] : thread->tally.latencies) {
      auto& into = all.latencies[kind];
      into.insert(into.end(), latencies.begin(), latencies.end());
    }
    for (auto& [what, count] : thread->tally.failures) all.failures[what] += count;
    all.stage_moved_on += thread->tally.stage_moved_on;
    all.skipped_polls += thread->tally.skipped_polls;
    all.compressed += thread->tally.compressed;
    all.wire_bytes += thread->tally.wire_bytes;
    all.sampled_wire_bytes += thread->tally.sampled_wire_bytes;
    all.sampled_json_bytes += thread->tally.sampled_json_bytes;
  }
  auto join_latencies = std::move(all.latencies["join"]);
  auto floor_latencies = std::move(all.latencies["floor"]);
  all.latencies.erase("join");
  all.latencies.erase("floor");

  std::printf(
      "versus match: %d participants, %d questions of %d s, keep-alive HTTPS on loopback, %u "
      "service threads, %d client threads, %s\n",
      participants, questions, seconds, service->settings.threads, client_threads,
      gzip ? "gzip accepted" : "no gzip");
  std::printf("  joined: %d of %d\n", progress.joined.load(), participants);
  std::sort(join_latencies.begin(), join_latencies.end());
  std::printf("  joining (connect, TLS, join): %.2f s, join p50 %.2f ms, p99 %.2f ms\n",
              join_seconds, percentile(join_latencies, 0.5), percentile(join_latencies, 0.99));
  std::printf("  match: %.1f s from the lobby to the last podium, %d of %d saw the podium\n",
              match_seconds, progress.finished.load(), participants);
  std::vector<double> everything;
  for (auto& [kind, latencies] : all.latencies) {
    print_line(kind.c_str(), latencies);
    everything.insert(everything.end(), latencies.begin(), latencies.end());
  }
  std::sort(everything.begin(), everything.end());
  double p99 = percentile(everything, 0.99);
  std::printf(
      "  all               %7zu requests  p50 %7.2f ms  p99 %7.2f ms  (goal p99 <= 50 ms: %.2fx)\n",
      everything.size(), percentile(everything, 0.5), p99, p99 / 50.0);
  print_line("floor (/healthz)", floor_latencies);
  std::printf("  the match's p99 is %.2fx the floor's\n",
              p99 / std::max(0.001, percentile(floor_latencies, 0.99)));
  std::printf(
      "  %.0f requests per second during the match; %ld answers came gzip; %.1f MB on the wire; "
      "the answers inflated and parsed were %.1fx larger as JSON\n",
      static_cast<double>(match_requests) / match_seconds, all.compressed,
      static_cast<double>(all.wire_bytes) / 1e6,
      static_cast<double>(all.sampled_json_bytes) /
          std::max(1.0, static_cast<double>(all.sampled_wire_bytes)));
  long errors = 0;
  for (const auto& [what, count] : all.failures) errors += count;
  std::printf("  errors: %ld", errors);
  for (const auto& [what, count] : all.failures) std::printf("  [%s: %ld]", what.c_str(), count);
  std::printf("\n  question or review asked for just as the stage changed (409, expected): %ld\n",
              all.stage_moved_on);
  std::printf("  polls skipped because the previous requests were still waiting: %ld\n",
              all.skipped_polls);

  service->app->stop();
  service->app->wait();
  std::error_code ec;
  std::filesystem::remove_all(service->settings.data_dir.parent_path(), ec);
  return errors == 0 && progress.finished == participants && all.skipped_polls == 0 ? 0 : 1;
}
