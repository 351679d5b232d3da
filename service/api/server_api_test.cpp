// What every request shares: the envelope on failures, limits, keep-alive, health, and a
// graceful stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::json_body;
using testing::TestService;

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

}  // namespace
}  // namespace lumra::service
