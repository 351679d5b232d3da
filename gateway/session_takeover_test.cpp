// The refresh cookie's way through the gateway: taken over from answers, lent to requests,
// removed at sign-out, saved on every change, and guarded by the sign-in generation.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "gateway/testing/gateway_fixture.hpp"

namespace lumra::network {
namespace {

using testing::GatewayFixture;
using testing::ReceivedRequest;
using testing::ScriptedReply;

constexpr const char* refresh_cookie =
    "lumra_refresh=abc; HttpOnly; SameSite=Strict; Secure; Path=/api/v1/auth; Max-Age=3600";

class SessionTakeoverTest : public GatewayFixture {
 protected:
  // Answers a sign-in with `set_cookies`, everything else with a plain 200.
  void answer_sign_in_with(std::vector<std::string> set_cookies) {
    script_ = [set_cookies](const ReceivedRequest& r) {
      ScriptedReply reply;
      if (r.target.starts_with("/api/v1/auth/login")) {
        for (const auto& c : set_cookies) reply.headers.emplace_back("Set-Cookie", c);
      }
      return reply;
    };
  }

  std::optional<std::string> cookie_sent_to(GatewayState& state, const std::string& path) {
    auto result = api_request(state, request(url(path)));
    EXPECT_TRUE(result) << result.error();
    return server_->received().back().header("cookie");
  }
};

TEST_F(SessionTakeoverTest, OnlyTheRefreshCookieIsKept) {
  answer_sign_in_with({"theme=dark; Path=/", refresh_cookie, "lumra_refreshX=1; Path=/api/v1/auth",
                       "lumra_session=2; Path=/api/v1/auth", "=nameless; Path=/api/v1/auth"});
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  EXPECT_EQ(cookie_sent_to(*state, "/auth/refresh"), "lumra_refresh=abc");
  EXPECT_FALSE(cookie_sent_to(*state, "/me")) << "the cookie's path is /api/v1/auth";
  EXPECT_EQ(
      saved_json(),
      R"([{"raw_cookie":"lumra_refresh=abc; HttpOnly; SameSite=Strict; Secure; Path=/api/v1/auth; Max-Age=3600",)"
      R"("path":["/api/v1/auth",true],"domain":{"HostOnly":"127.0.0.1"},"expires":{"AtUtc":")" +
          format_utc_instant(state->cookies.live_cookies().at(0).expires.value()) + R"("}}])");
}

TEST_F(SessionTakeoverTest, NameIsTrimmedBeforeTheComparison) {
  answer_sign_in_with({"  lumra_refresh =spaced; Path=/api/v1/auth; Max-Age=60"});
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  EXPECT_EQ(cookie_sent_to(*state, "/auth/refresh"), "lumra_refresh=spaced");
}

TEST_F(SessionTakeoverTest, NonAsciiSetCookieIsIgnored) {
  answer_sign_in_with({"lumra_refresh=caf\xc3\xa9; Path=/api/v1/auth; Max-Age=60"});
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  EXPECT_FALSE(cookie_sent_to(*state, "/auth/refresh"));
  EXPECT_FALSE(std::filesystem::exists(session_file()));
}

TEST_F(SessionTakeoverTest, SignOutWithEmptyJarSavesAndSendsNoCookie) {
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/logout"), "POST")));
  EXPECT_FALSE(server_->received().back().header("cookie"));
  EXPECT_EQ(saved_json(), "[]");
  EXPECT_EQ(state->session_generation.load(), 1u);
}

TEST_F(SessionTakeoverTest, SignOutCarriesTheOldCookieThenForgetsIt) {
  answer_sign_in_with({refresh_cookie});
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  ASSERT_TRUE(api_request(*state, request(url("/auth/logout"), "POST")));
  EXPECT_EQ(server_->received().back().header("cookie"), "lumra_refresh=abc");
  EXPECT_EQ(saved_json(), "[]");
  EXPECT_FALSE(cookie_sent_to(*state, "/auth/refresh"));
  EXPECT_EQ(state->session_generation.load(), 2u);
}

TEST_F(SessionTakeoverTest, SessionCookieStaysInMemoryOnly) {
  answer_sign_in_with({"lumra_refresh=temp; Path=/api/v1/auth"});
  auto state = start();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  EXPECT_EQ(cookie_sent_to(*state, "/auth/refresh"), "lumra_refresh=temp");
  EXPECT_EQ(saved_json(), "[]");
}

TEST_F(SessionTakeoverTest, RequestStartedBeforeASignInStoresNoCookies) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> slow_arrived;
  script_ = [&, released](const ReceivedRequest& r) {
    ScriptedReply reply;
    if (r.target == "/api/v1/slow") {
      slow_arrived.set_value();
      released.wait();
      reply.headers.emplace_back("Set-Cookie",
                                 "lumra_refresh=stale; Path=/api/v1/auth; Max-Age=60");
      reply.body = "slow";
    } else if (r.target == "/api/v1/auth/login") {
      reply.headers.emplace_back("Set-Cookie",
                                 "lumra_refresh=fresh; Path=/api/v1/auth; Max-Age=60");
    }
    return reply;
  };
  auto state = start();
  auto slow =
      std::async(std::launch::async, [&] { return api_request(*state, request(url("/slow"))); });
  slow_arrived.get_future().wait();
  ASSERT_TRUE(api_request(*state, request(url("/auth/login"), "POST")));
  release.set_value();
  auto result = slow.get();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(std::string(result->body.begin(), result->body.end()), "slow");
  EXPECT_EQ(cookie_sent_to(*state, "/auth/refresh"), "lumra_refresh=fresh");
}

TEST_F(SessionTakeoverTest, SignInBetweenTheTwoChecksDiscardsTheAnswer) {
  // The answer's head arrives while the test holds the jar lock; the test then does what a
  // sign-in's start does (raise the generation under the lock). The request passed the
  // lock-free check before that, so only the second check can catch it. Timing decides which
  // check sees the change; a few attempts make sure the second one is exercised.
  bool caught = false;
  for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto arrived = std::make_shared<std::promise<void>>();
    script_ = [released, arrived](const ReceivedRequest&) {
      arrived->set_value();
      released.wait();
      ScriptedReply reply;
      reply.headers = {{"Set-Cookie", "lumra_refresh=late; Path=/api/v1/auth; Max-Age=60"}};
      return reply;
    };
    auto state = start();
    auto call =
        std::async(std::launch::async, [&] { return api_request(*state, request(url("/x"))); });
    arrived->get_future().wait();
    {
      std::unique_lock lock(state->cookies_mutex);
      release.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      state->session_generation.fetch_add(1);
    }
    auto result = call.get();
    if (result) continue;  // the change came before the lock-free check: skipped silently
    EXPECT_EQ(result.error(), "Sesi sudah berubah. Silakan masuk kembali.");
    EXPECT_TRUE(state->cookies.live_cookies().empty());
    caught = true;
  }
  EXPECT_TRUE(caught);
}

TEST_F(SessionTakeoverTest, SaveFailuresReachThePage) {
  answer_sign_in_with({refresh_cookie});
  auto state = start();
  // A folder where the temporary file should go makes writing it fail.
  std::filesystem::create_directories(data_dir_ / "session.dpapi.tmp" / "x");
  auto result = api_request(*state, request(url("/auth/login"), "POST"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Sesi terenkripsi belum dapat ditulis.");
  // The answer is gone but the jar in memory holds the new cookie.
  EXPECT_EQ(cookie_sent_to(*state, "/auth/refresh"), "lumra_refresh=abc");

  // A sign-out that cannot save is not sent, and the cookie is gone from memory anyway.
  const auto sent_before = server_->received().size();
  result = api_request(*state, request(url("/auth/logout"), "POST"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Sesi terenkripsi belum dapat ditulis.");
  EXPECT_EQ(server_->received().size(), sent_before);
  EXPECT_FALSE(cookie_sent_to(*state, "/auth/refresh"));

  // A folder in place of the session file makes the replacing step fail; the temporary stays.
  std::filesystem::remove_all(data_dir_ / "session.dpapi.tmp");
  std::filesystem::create_directories(session_file() / "x");
  result = api_request(*state, request(url("/auth/login"), "POST"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Sesi terenkripsi belum dapat diperbarui.");
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir_ / "session.dpapi.tmp"));
}

// Stands in for a data protection that refuses, e.g. a locked keyring.
class RefusingProtection : public platform::DataProtection {
 public:
  void prepare() override {}
  Result<platform::Bytes> protect(platform::ByteView) override { return fail("locked"); }
  Result<platform::Bytes> unprotect(platform::ByteView) override { return fail("locked"); }
};

TEST_F(SessionTakeoverTest, RefusingProtectionReachesThePage) {
  answer_sign_in_with({refresh_cookie});
  protection_ = std::make_shared<RefusingProtection>();
  auto state = start();
  auto result = api_request(*state, request(url("/auth/login"), "POST"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Penyimpanan sesi Windows tidak tersedia. Silakan masuk kembali.");
  EXPECT_FALSE(std::filesystem::exists(session_file()));
}

TEST_F(SessionTakeoverTest, SignInPathsRaiseTheGeneration) {
  auto state = start();
  for (const char* path : {"/auth/login", "/auth/google", "/auth/google/desktop", "/auth/logout",
                           "/auth/refresh", "/auth/login/extra", "/me"}) {
    ASSERT_TRUE(api_request(*state, request(url(path), "POST"))) << path;
  }
  EXPECT_EQ(state->session_generation.load(), 4u);
}

}  // namespace
}  // namespace lumra::network
