// What every request shares: the envelope on failures, limits, keep-alive, health, and a
// graceful stop.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::access_token_of;
using testing::bearer;
using testing::cookie_header;
using testing::json_body;
using testing::TestService;

// Another program's connection to the service's database holding the write lock, as a backup
// tool or an operator's shell would: SQLite's one write lock, or PostgreSQL locks on the tables
// of accounts and sessions.
class ForeignWriteLock {
 public:
  explicit ForeignWriteLock(const std::string& location) {
    if (testing::postgres_backend_requested()) {
      pg_ = PQconnectdb(location.c_str());
      PGresult* result = PQexec(pg_, "BEGIN; LOCK TABLE users, refresh_tokens IN EXCLUSIVE MODE");
      const bool locked = PQresultStatus(result) == PGRES_COMMAND_OK;
      PQclear(result);
      if (!locked) throw std::runtime_error(PQerrorMessage(pg_));
      return;
    }
    if (sqlite3_open(location.c_str(), &db_) != SQLITE_OK)
      throw std::runtime_error("cannot open database");
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
  }
  ~ForeignWriteLock() {
    if (pg_) {
      PQclear(PQexec(pg_, "ROLLBACK"));
      PQfinish(pg_);
      return;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  // What the service logs when it gave up waiting.
  static std::string timed_out() {
    return testing::postgres_backend_requested() ? "lock timeout" : "database is locked";
  }

 private:
  sqlite3* db_ = nullptr;
  PGconn* pg_ = nullptr;
};

TEST(ServerApi, FailuresAreEnvelopesInIndonesian) {
  TestService service;
  auto http = service.client();
  struct Case {
    const char* method;
    const char* path;
    std::string body;
    long status;
    const char* code;
  };
  const Case cases[] = {
      {"GET", "/api/v1/tidak-ada", "", 404, "NOT_FOUND"},
      {"GET", "/", "", 404, "NOT_FOUND"},
      {"GET", "/api/v1/auth/login", "", 405, "METHOD_NOT_ALLOWED"},
      {"DELETE", "/api/v1/auth/me", "", 405, "METHOD_NOT_ALLOWED"},
      {"POST", "/api/v1/auth/login", "{\"email\":", 400, "INVALID_JSON"},
      {"POST", "/api/v1/auth/login", "[]", 400, "INVALID_JSON"},
      {"POST", "/api/v1/auth/login", std::string(1024 * 1024 + 1, ' '), 413, "PAYLOAD_TOO_LARGE"},
  };
  for (const Case& c : cases) {
    auto reply = http.send(c.method, c.path, c.body, {});
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
    EXPECT_FALSE(reply.success()) << c.path;
    EXPECT_EQ(reply.code(), c.code) << c.path;
    EXPECT_FALSE(reply.message().empty()) << c.path;
    EXPECT_EQ(reply.header("content-type"), "application/json; charset=utf-8");
  }
  // A body of exactly the limit is read (and judged on its content).
  std::string padded = "{\"email\":\"a\"" + std::string(1024 * 1024 - 13, ' ') + "}";
  ASSERT_EQ(padded.size(), 1024u * 1024u);
  EXPECT_EQ(http.post("/api/v1/auth/login", padded).status, 422);
}

TEST(ServerApi, HealthAnswersOutsideTheApiBase) {
  TestService service;
  auto reply = service.client().get("/healthz");
  EXPECT_EQ(reply.status, 200);
  EXPECT_TRUE(reply.success());
}

TEST(ServerApi, ConnectionIsKeptAliveAcrossRequests) {
  TestService service;
  auto http = service.client();
  EXPECT_EQ(http.get("/healthz").new_connections, 1);
  for (int i = 0; i < 4; ++i) {
    auto reply = http.get("/api/v1/auth/me");
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.new_connections, 0) << "request " << i << " opened a new connection";
  }
}

TEST(ServerApi, StoppingLetsARequestInFlightFinish) {
  // A real bcrypt cost makes the sign-in slow enough to be in flight when the stop comes.
  TestService service([](Settings& s) { s.bcrypt_cost = 12; });
  auto http = service.client();
  ASSERT_EQ(http.post("/api/v1/auth/register",
                      json_body({{"name", "Ani"}, {"email", "ani@example.com"}, {"password", "rahasia123"}}))
                .status,
            201);
  auto in_flight = std::async(std::launch::async, [&] {
    auto client = service.client();
    return client.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  service.stop();
  auto reply = in_flight.get();
  EXPECT_EQ(reply.status, 200) << reply.body;
  EXPECT_THROW(service.client().get("/healthz"), std::runtime_error) << "no new connections after the stop";
}

// A queue of long work (a class signing in at once) must not hold up learners' writes.
TEST(ServerApi, LongWorkNeverHoldsUpWrites) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::atomic<int> waiting{0};
  TestService service({}, [&](App& app) {
    app.router().add(server::http::verb::post, "/api/v1/uji/lama", {server::Access::open, server::Runs::long_work},
                     [gate, &waiting](server::RequestContext&) {
                       ++waiting;
                       gate.wait();
                       return server::Reply::ok(1);
                     });
    app.router().add(server::http::verb::post, "/api/v1/uji/tulis",
                     {server::Access::open, server::Runs::queued_write},
                     [](server::RequestContext&) { return server::Reply::ok(2); });
  });
  std::vector<std::future<testing::HttpResult>> long_calls;
  for (int i = 0; i < 24; ++i) {
    long_calls.push_back(std::async(std::launch::async, [&] { return service.client().post("/api/v1/uji/lama", "{}"); }));
  }
  // Every long-work thread is taken and more such calls wait behind them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waiting.load() < 8 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(waiting.load(), 8);
  auto write = std::async(std::launch::async, [&] { return service.client().post("/api/v1/uji/tulis", "{}"); });
  const bool answered = write.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  release.set_value();
  ASSERT_TRUE(answered) << "the write waited behind the long work";
  EXPECT_EQ(write.get().status, 200);
  for (auto& call : long_calls) EXPECT_EQ(call.get().status, 200);
}

// The account lookup may write (an account past its grace period is erased on the spot) and a
// route may write; with the database locked elsewhere beyond the busy time-out both fail. The
// learners get a 503 they can retry, the failure is logged, and the service keeps serving.
TEST(ServerApi, StorageFailuresInTheAuthenticatorAndRoutesAre503AndTheServiceLivesOn) {
  TestService service;
  auto http = service.client();
  auto leaving = service.register_and_login("ani@example.com");
  ASSERT_EQ(http.post("/api/v1/account/deletion",
                      json_body({{"password", "rahasia123"}, {"confirmation", "HAPUS AKUN"}}),
                      {bearer(access_token_of(leaving))})
                .status,
            200);
  auto staying = service.register_and_login("budi@example.com");
  std::string refresh = *staying.cookie("lumra_refresh");
  service.clock().advance(std::chrono::hours(24 * 30));
  auto ani = service.services().users.find_by_email("ani@example.com");
  ASSERT_TRUE(ani);
  // A token issued just now for the account whose grace is over: its next request purges it.
  std::string past_grace = service.services().access_tokens.issue(ani->id);

  std::future<testing::HttpResult> me, logout;
  {
    ForeignWriteLock lock(service.settings().database);
    me = std::async(std::launch::async,
                    [&] { return service.client().get("/api/v1/auth/me", {bearer(past_grace)}); });
    logout = std::async(std::launch::async, [&] {
      return service.client().post("/api/v1/auth/logout", "{}", {cookie_header(refresh)});
    });
    me.wait();
    logout.wait();
  }
  for (auto* reply : {&me, &logout}) {
    auto result = reply->get();
    EXPECT_EQ(result.status, 503) << result.body;
    EXPECT_FALSE(result.success());
    EXPECT_EQ(result.code(), "SERVICE_UNAVAILABLE");
    EXPECT_EQ(result.message(), "Layanan sedang sibuk. Silakan coba lagi sebentar lagi.");
  }

  // Still serving, and the work refused a moment ago succeeds now.
  EXPECT_EQ(http.get("/healthz").status, 200);
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(past_grace)}).status, 401);
  EXPECT_FALSE(service.services().users.find_by_email("ani@example.com"));
  EXPECT_EQ(http.post("/api/v1/auth/logout", "{}", {cookie_header(refresh)}).status, 200);
  std::string log = service.log_text();
  EXPECT_NE(log.find("galat: /api/v1/auth/me: "), std::string::npos) << log;
  EXPECT_NE(log.find("galat: /api/v1/auth/logout: "), std::string::npos) << log;
  EXPECT_NE(log.find(ForeignWriteLock::timed_out()), std::string::npos) << log;
}

}  // namespace
}  // namespace lumra::service
