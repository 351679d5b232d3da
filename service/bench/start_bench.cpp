// Session starts beside a registration flood: learners start study sessions one after
// another, first on a quiet service, then while flood clients register new accounts as
// fast as they can (each a bcrypt hash at the production cost, each from its own address
// behind a trusted proxy, so the per-address limit does not hide the load). Prints p50/p99
// of the starts in both phases, their ratio, and how much the flood got done.
// Usage: lumra-start-bench [learners=8] [starts=25] [flood=24]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "service/bench/bench_service.hpp"
#include "service/testing/https_client.hpp"

using namespace lumra::service;
using Steady = std::chrono::steady_clock;

namespace {

struct Phase {
  std::vector<double> starts_ms;
  long failed = 0;
};

// Each learner starts `starts` sessions over one keep-alive connection.
Phase run_starts(const bench::BenchService& service, const std::vector<std::string>& tokens,
                 std::int64_t subject, std::int64_t topic, int starts) {
  std::vector<std::vector<double>> samples(tokens.size());
  std::atomic<long> failed{0};
  std::vector<std::thread> learners;
  std::string base = "https://127.0.0.1:" + std::to_string(service.endpoint.port());
  std::string body =
      "{\"subject_id\":" + std::to_string(subject) + ",\"topic_id\":" + std::to_string(topic) + "}";
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    learners.emplace_back([&, i] {
      testing::HttpsClient http(base, service.ca_file().string());
      http.get("/healthz");  // the handshake is not what is measured
      for (int n = 0; n < starts; ++n) {
        auto sent = Steady::now();
        auto reply = http.post("/api/v1/study/start", body, {testing::bearer(tokens[i])});
        samples[i].push_back(
            std::chrono::duration<double, std::milli>(Steady::now() - sent).count());
        if (reply.status != 200) ++failed;
      }
    });
  }
  for (auto& learner : learners) learner.join();
  Phase phase;
  for (auto& part : samples)
    phase.starts_ms.insert(phase.starts_ms.end(), part.begin(), part.end());
  std::sort(phase.starts_ms.begin(), phase.starts_ms.end());
  phase.failed = failed;
  return phase;
}

}  // namespace

int main(int argc, char** argv) {
  int learners = argc > 1 ? std::atoi(argv[1]) : 8;
  int starts = argc > 2 ? std::atoi(argv[2]) : 25;
  int flooders = argc > 3 ? std::atoi(argv[3]) : 24;
  auto service = bench::start_bench_service("lumra-start-bench", 12,
                                            [](Settings& s) { s.trusted_proxies = {"127.0.0.1"}; });
  if (!service) return 1;
  auto& services = service->app->services();
  auto topic = services.database.query_one(
      "SELECT t.subject_id, t.id FROM topics t WHERE t.study_mode = 'hafalan' AND t.retired = 0 "
      "ORDER BY t.id LIMIT 1");
  std::vector<std::string> tokens;
  for (int i = 0; i < learners; ++i) {
    std::string name = std::to_string(i);
    auto user = services.users.create(
        {"Pelajar " + name, "pelajar" + name + "@example.com", std::nullopt, std::nullopt},
        service->clock.unix_now());
    tokens.push_back(services.access_tokens.issue(user.id));
  }

  Phase quiet = run_starts(*service, tokens, topic->integer(0), topic->integer(1), starts);

  std::atomic<bool> flooding{true};
  std::atomic<long> registered{0}, refused{0};
  std::vector<std::thread> flood;
  std::string base = "https://127.0.0.1:" + std::to_string(service->endpoint.port());
  for (int f = 0; f < flooders; ++f) {
    flood.emplace_back([&, f] {
      testing::HttpsClient http(base, service->ca_file().string());
      for (int n = 0; flooding; ++n) {
        std::string id = std::to_string(f) + "-" + std::to_string(n);
        std::string address = "10." + std::to_string(f) + "." + std::to_string(n / 250) + "." +
                              std::to_string(n % 250 + 1);
        auto reply = http.post("/api/v1/auth/register",
                               "{\"name\":\"Banjir\",\"email\":\"banjir" + id +
                                   "@example.com\",\"password\":\"rahasia123\"}",
                               {"X-Forwarded-For: " + address});
        (reply.status == 201 ? registered : refused)++;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the flood is queued up by now
  Phase loaded = run_starts(*service, tokens, topic->integer(0), topic->integer(1), starts);
  flooding = false;
  for (auto& thread : flood) thread.join();

  double quiet_p99 = bench::percentile(quiet.starts_ms, 0.99);
  double loaded_p99 = bench::percentile(loaded.starts_ms, 0.99);
  std::printf(
      "POST /study/start, %d learners x %d starts, keep-alive HTTPS, bcrypt cost 12, %u service "
      "threads\n",
      learners, starts, service->settings.threads);
  std::printf("  quiet:           p50 %.2f ms   p99 %.2f ms   (failed %ld)\n",
              bench::percentile(quiet.starts_ms, 0.50), quiet_p99, quiet.failed);
  std::printf("  beside %2d flood: p50 %.2f ms   p99 %.2f ms   (failed %ld)\n", flooders,
              bench::percentile(loaded.starts_ms, 0.50), loaded_p99, loaded.failed);
  std::printf("  p99 beside the flood / quiet: %.2fx   (goal: p99 <= 50 ms: %.2fx)\n",
              quiet_p99 > 0 ? loaded_p99 / quiet_p99 : 0.0, loaded_p99 / 50.0);
  std::printf("  flood meanwhile: %ld registered, %ld refused\n", registered.load(),
              refused.load());

  service->app->stop();
  service->app->wait();
  std::error_code ec;
  std::filesystem::remove_all(service->settings.data_dir.parent_path(), ec);
  return quiet.failed == 0 && loaded.failed == 0 ? 0 : 1;
}
