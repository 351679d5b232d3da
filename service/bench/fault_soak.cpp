// Fault-injection soak: learners review for minutes while the service process is killed and
// restarted, the disk of its data folder (a small tmpfs) fills up and frees again, and another
// process holds the database's write lock for seconds at a time. Each learner resends an
// unanswered review with the same interaction id until it is acknowledged, as the desktop does.
// At the end every acknowledged review must be stored, none counted twice, and the service must
// still be serving. A program to run and read, not a test.
//
// Usage (as root, for the tmpfs): lumra-fault-soak PATH/TO/lumra-service [seconds=300]
// [learners=50]
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/auth/access_tokens.hpp"
#include "service/auth/secret_file.hpp"
#include "service/clock.hpp"
#include "service/storage/open_database.hpp"
#include "service/storage/user_repository.hpp"
#include "service/testing/https_client.hpp"

namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using namespace lumra::service;
using Steady = std::chrono::steady_clock;
using testing::HttpsClient;

constexpr auto kCalm = std::chrono::seconds(8);  // between two faults
constexpr auto kThinkTime = std::chrono::milliseconds(100);

int free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The service as a child process, killed without warning and started again on the same folder.
class ServiceProcess {
 public:
  ServiceProcess(std::string binary, fs::path data_dir, fs::path log_file, int port)
      : binary_(std::move(binary)),
        data_dir_(std::move(data_dir)),
        log_file_(std::move(log_file)),
        port_(port) {}
  ~ServiceProcess() { kill(); }

  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string ca_file() const { return (data_dir_ / "tls" / "ca.pem").string(); }

  bool start() {
    pid_ = ::fork();
    if (pid_ == 0) {
      int log = ::open(log_file_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(log, 1);
      ::dup2(log, 2);
      std::string listen = "127.0.0.1:" + std::to_string(port_), data = data_dir_.string();
      ::execl(binary_.c_str(), binary_.c_str(), "--listen", listen.c_str(), "--data-dir",
              data.c_str(), "--bcrypt-cost", "4", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid_ > 0;
  }
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Waits until the service answers its health check; returns how long that took.
  std::optional<double> wait_serving(std::chrono::seconds limit = std::chrono::seconds(60)) const {
    auto began = Steady::now();
    while (Steady::now() - began < limit) {
      if (fs::exists(ca_file())) {
        try {
          HttpsClient client(base(), ca_file());
          if (client.get("/healthz").status == 200) {
            return std::chrono::duration<double, std::milli>(Steady::now() - began).count();
          }
        } catch (const std::exception&) {
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

 private:
  std::string binary_;
  fs::path data_dir_, log_file_;
  int port_;
  pid_t pid_ = -1;
};

struct Figures {
  std::atomic<long> acknowledged{0}, resends{0}, unavailable{0}, connection_errors{0}, refused{0},
      identities{0};
};

struct Identity {
  std::int64_t user_id = 0;
  std::map<std::string, std::int64_t> acknowledged;  // interaction id -> card id
};

std::string uuid(std::mt19937_64& random) {
  char text[40];
  std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-8%03llx-%012llx",
                static_cast<unsigned long long>(random() & 0xffffffff),
                static_cast<unsigned long long>(random() & 0xffff),
                static_cast<unsigned long long>(random() & 0xfff),
                static_cast<unsigned long long>(random() & 0xfff),
                static_cast<unsigned long long>(random() & 0xffffffffffff));
  return text;
}

// Everything the learners need from the database, made by the soak itself: accounts and their
// access tokens (the registration limit per address would otherwise stop a soak of 50).
class Accounts {
 public:
  Accounts(const fs::path& data_dir)
      : db_(storage::open_database((data_dir / "lumra.db").string(), {})), users_(*db_) {
    auto secret = auth::load_or_create_secret(data_dir / "token-secret");
    if (!secret) throw std::runtime_error(secret.error());
    tokens_ = std::make_unique<auth::AccessTokens>(*secret, clock_);
    for (const auto& row : db_->query("SELECT subject_id, id FROM topics WHERE study_mode = "
                                      "'hafalan' AND retired = 0 AND owner_id IS NULL "
                                      "ORDER BY subject_id, id")) {
      topics.push_back({row.integer(0), row.integer(1)});
    }
  }
  // Retried through the faults: the soak's own writes meet the same full disk and held lock.
  std::pair<std::int64_t, std::string> make(const std::string& name) {
    for (;;) {
      try {
        std::lock_guard lock(mutex_);
        auto user = users_.create(
            {"Pelajar " + name, "soak-" + name + "@example.com", std::nullopt, std::nullopt},
            clock_.unix_now());
        return {user.id, tokens_->issue(user.id)};
      } catch (const std::exception&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
  }
  storage::Database& database() { return *db_; }

  std::vector<std::pair<std::int64_t, std::int64_t>> topics;  // subject, topic

 private:
  SystemClock clock_;
  std::unique_ptr<storage::Database> db_;
  storage::UserRepository users_;
  std::unique_ptr<auth::AccessTokens> tokens_;
  std::mutex mutex_;
};

// Sends until the service answers something other than "unavailable"; a lost connection, a
// 5xx or a 429 is what the faults cause and is retried with the very same body.
testing::HttpResult send_until_answered(HttpsClient& client, const std::string& path,
                                        const json::object& body, const std::string& token,
                                        Figures& figures, Steady::time_point give_up) {
  std::vector<std::string> headers{testing::bearer(token), "Content-Type: application/json"};
  for (bool first = true;; first = false) {
    if (!first) ++figures.resends;
    try {
      auto result = client.post(path, json::serialize(body), headers);
      if (result.status < 500 && result.status != 429) return result;
      ++figures.unavailable;
    } catch (const std::exception&) {
      ++figures.connection_errors;
    }
    if (Steady::now() > give_up) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

void learner(int number, const ServiceProcess& service, Accounts& accounts,
             Steady::time_point until, Figures& figures, std::vector<Identity>& identities,
             std::mutex& identities_mutex) {
  std::mt19937_64 random(static_cast<std::uint64_t>(number) * 7919 + 17);
  HttpsClient client(service.base(), service.ca_file());
  const auto give_up =
      until + std::chrono::seconds(90);  // pending answers still go through after the end
  for (int round = 0; Steady::now() < until; ++round) {
    Identity identity;
    auto [user_id, token] = accounts.make(std::to_string(::getpid()) + "-" +
                                          std::to_string(number) + "-" + std::to_string(round));
    identity.user_id = user_id;
    ++figures.identities;
    // Every memorisation topic in turn, until the day's new cards of every subject are spent.
    for (auto [subject, topic] : accounts.topics) {
      if (Steady::now() >= until) break;
      auto started = send_until_answered(client, "/api/v1/study/start",
                                         {{"subject_id", subject}, {"topic_id", topic}}, token,
                                         figures, give_up);
      if (started.status != 200) {
        if (started.status != 0) ++figures.refused;
        continue;
      }
      auto data = started.data().as_object();
      for (const auto& card : data.at("cards").as_array()) {
        if (Steady::now() >= until) break;
        std::string interaction = uuid(random);
        std::int64_t card_id = card.as_object().at("id").as_int64();
        json::object review{{"session_id", data.at("session_id")},
                            {"card_id", card_id},
                            {"rating", 2 + static_cast<int>(random() % 2)},
                            {"interaction_id", interaction},
                            {"option_id", 0},
                            {"time_spent_ms", 3000}};
        auto receipt =
            send_until_answered(client, "/api/v1/study/review", review, token, figures, give_up);
        if (receipt.status == 200) {
          identity.acknowledged[interaction] = card_id;
          ++figures.acknowledged;
        } else if (receipt.status != 0) {
          ++figures.refused;
          std::cerr << "review refused: " << receipt.status << " " << receipt.body << "\n";
        }
        std::this_thread::sleep_for(kThinkTime);
      }
    }
    std::lock_guard lock(identities_mutex);
    identities.push_back(std::move(identity));
  }
}

// Holds SQLite's write lock from another process's point of view: another connection of ours.
void hold_write_lock(const fs::path& database, std::chrono::milliseconds hold) {
  sqlite3* db = nullptr;
  if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return;
  sqlite3_busy_timeout(db, 10000);
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    std::this_thread::sleep_for(hold);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

// Writes until the disk is full, keeps it full for a while, then frees it.
long fill_disk(const fs::path& folder, std::chrono::milliseconds hold) {
  fs::path filler = folder / "filler";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char> block(1 << 20, 'x');
  long written = 0;
  for (;;) {
    ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    written += n;
  }
  std::this_thread::sleep_for(hold);
  ::close(fd);
  fs::remove(filler);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: lumra-fault-soak PATH/TO/lumra-service [seconds=300] [learners=50]\n";
    return 2;
  }
  const std::string binary = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 300;
  const int learners = argc > 3 ? std::atoi(argv[3]) : 50;

  char pattern[] = "/tmp/lumra-soak-XXXXXX";
  fs::path work = ::mkdtemp(pattern);
  fs::path data_dir = work / "data";
  fs::create_directories(data_dir);
  bool tmpfs = ::mount("tmpfs", data_dir.c_str(), "tmpfs", 0, "size=160m,mode=0700") == 0;
  if (!tmpfs) std::cerr << "no tmpfs (needs root): the disk-full fault is left out\n";

  ServiceProcess service(binary, data_dir, work / "service.log", free_port());
  if (!service.start() || !service.wait_serving()) {
    std::cerr << "the service did not start; see " << (work / "service.log") << "\n";
    return 1;
  }
  Accounts accounts(data_dir);

  Figures figures;
  std::vector<Identity> identities;
  std::mutex identities_mutex;
  const auto began = Steady::now();
  const auto until = began + std::chrono::seconds(seconds);
  std::vector<std::thread> threads;
  for (int i = 0; i < learners; ++i) {
    threads.emplace_back(learner, i, std::cref(service), std::ref(accounts), until,
                         std::ref(figures), std::ref(identities), std::ref(identities_mutex));
  }

  // The faults, one after another with calm between them, until shortly before the end.
  std::mt19937 random(42);
  int kills = 0, lock_holds = 0, disk_fills = 0;
  double lock_seconds = 0, worst_recovery_ms = 0, total_recovery_ms = 0;
  bool recovered = true;
  for (int turn = 0; Steady::now() + kCalm + std::chrono::seconds(10) < until; ++turn) {
    std::this_thread::sleep_for(kCalm);
    switch (turn % (tmpfs ? 3 : 2)) {
      case 0: {
        service.kill();
        service.start();
        auto recovery = service.wait_serving();
        ++kills;
        if (!recovery) {
          recovered = false;
          break;
        }
        worst_recovery_ms = std::max(worst_recovery_ms, *recovery);
        total_recovery_ms += *recovery;
        break;
      }
      case 1: {
        std::chrono::milliseconds hold(1000 + static_cast<int>(random() % 5000));
        hold_write_lock(data_dir / "lumra.db", hold);
        ++lock_holds;
        lock_seconds += static_cast<double>(hold.count()) / 1000;
        break;
      }
      case 2:
        fill_disk(data_dir, std::chrono::milliseconds(3000 + static_cast<int>(random() % 3000)));
        ++disk_fills;
        break;
    }
  }
  for (auto& thread : threads) thread.join();
  const double elapsed = std::chrono::duration<double>(Steady::now() - began).count();

  // Every acknowledged answer is stored once; the day's tallies count each exactly once.
  long lost = 0, double_counted = 0, stored_unacknowledged = 0;
  auto& db = accounts.database();
  for (const auto& identity : identities) {
    std::set<std::string> stored;
    for (const auto& row :
         db.query("SELECT interaction_id FROM reviews WHERE user_id = ?", {identity.user_id})) {
      stored.insert(row.text(0));
    }
    for (const auto& [interaction, card] : identity.acknowledged)
      lost += stored.count(interaction) ? 0 : 1;
    for (const auto& interaction : stored)
      stored_unacknowledged += identity.acknowledged.count(interaction) ? 0 : 1;
    // Ratings 2 and 3 of new cards: one repetition each, and the plan's tally equals the answers.
    double_counted +=
        db.query_one("SELECT COUNT(*) FROM card_progress WHERE user_id = ? AND repetitions <> 1",
                     {identity.user_id})
            ->integer(0);
    auto tally =
        db.query_one("SELECT COALESCE(SUM(new_completed), 0) FROM daily_plans WHERE user_id = ?",
                     {identity.user_id});
    double_counted += std::abs(tally->integer(0) - static_cast<std::int64_t>(stored.size()));
  }
  bool serving = service.wait_serving(std::chrono::seconds(10)).has_value();

  std::printf("fault soak: %d learners for %.0f s against one lumra-service on %s\n", learners,
              elapsed, tmpfs ? "a 160 MB tmpfs" : "a plain folder");
  std::printf(
      "  faults:              %d kills (restart to serving: mean %.0f ms, worst %.0f ms), "
      "%d write-lock holds (%.1f s in all), %d disk-full episodes\n",
      kills, kills ? total_recovery_ms / kills : 0.0, worst_recovery_ms, lock_holds, lock_seconds,
      disk_fills);
  std::printf("  reviews:             %ld acknowledged (%.0f/s) by %ld accounts\n",
              figures.acknowledged.load(),
              static_cast<double>(figures.acknowledged.load()) / elapsed,
              figures.identities.load());
  std::printf(
      "  resends:             %ld (answers 5xx/429: %ld, lost connections: %ld), refusals: %ld\n",
      figures.resends.load(), figures.unavailable.load(), figures.connection_errors.load(),
      figures.refused.load());
  std::printf("  acknowledged, lost:  %ld   (must be 0)\n", lost);
  std::printf("  counted twice:       %ld   (must be 0)\n", double_counted);
  std::printf("  stored, never acknowledged: %ld (answers whose resending ended with the run)\n",
              stored_unacknowledged);
  std::printf("  serving at the end:  %s\n", serving && recovered ? "yes" : "NO");

  service.kill();
  if (tmpfs) ::umount(data_dir.c_str());
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return lost == 0 && double_counted == 0 && serving && recovered && figures.refused == 0 ? 0 : 1;
}
