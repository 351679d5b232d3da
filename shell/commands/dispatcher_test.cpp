/*
 * Drives a Dispatcher in-process against a real start-up step in a per-test temporary folder, with
 * an opener that only records URLs and a fresh sign-in attempt slot. Each call builds the bridge's
 * message, waits up to 20 seconds on a promise the reply fills, and compares the reply's JSON
 * text. The sign-in tests begin attempts through the dispatch, read the loopback port and state
 * from the returned URL, start waits, poll the slot until each wait has taken its attempt, and
 * then answer or cancel them.
 */
#include "shell/commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "gateway/gateway.hpp"
#include "shell/commands/setup.hpp"
#include "signin/oauth.hpp"
#include "signin/test_support.hpp"
#include "signin/urlencoded.hpp"

namespace lumra::shell {
namespace {

// The key handed to the dispatcher; calls use it unless a case passes another.
constexpr std::string_view kKey = "0123456789abcdefghij";
constexpr std::string_view kApiBase = "https://127.0.0.1:1/api/v1";

struct Reply {
  bool ok;
  std::string value;
};

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed plus the test name gives each test its own folder; remove_all clears whatever an
    // earlier run left there.
    data_dir_ = std::filesystem::temp_directory_path() /
                ("lumra-dispatch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_dir_);
    SetupOverrides overrides;
    overrides.data_dir = data_dir_;
    overrides.api_base = std::string(kApiBase);
    // The real start-up step builds the gateway from this folder and base, as the desktop does.
    auto gateway = run_setup_step(overrides);
    ASSERT_TRUE(gateway.ok()) << gateway.error();
    dispatcher_.set_gateway(*gateway);
  }
  void TearDown() override {
    // Stops the runtime before removing the folder that its queued work may still use.
    runtime_.shutdown();
    std::filesystem::remove_all(data_dir_);
  }

  Reply call(std::string_view cmd, std::string_view args_json, std::string_view key = kKey) {
    boost::json::object message{{"key", key}, {"cmd", cmd}, {"args", boost::json::parse(args_json)}};
    std::promise<Reply> promise;
    auto future = promise.get_future();
    // The reply may come from another thread; the promise hands it back to the test.
    dispatcher_.handle_message(boost::json::serialize(message),
                               [&promise](bool ok, std::string value) { promise.set_value({ok, std::move(value)}); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
  }

  static std::string text(std::string_view value) { return boost::json::serialize(boost::json::string(value)); }

  // A sign-in begun through the dispatch: its id, and the port and state of the URL to open.
  struct Begun {
    std::string attempt_id;
    std::uint16_t port = 0;
    std::string state;
  };
  Begun begin_attempt() {
    const Reply reply = call("oauth_google_begin", R"({"clientId":"1234567890-abcdef.apps.googleusercontent.com"})");
    EXPECT_TRUE(reply.ok) << reply.value;
    const auto result = boost::json::parse(reply.value).as_object();
    const std::string url(result.at("auth_url").as_string());
    Begun begun{std::string(result.at("attempt_id").as_string()), 0, {}};
    for (const auto& [name, value] : oauth::form_urldecode(url.substr(url.find('?') + 1))) {
      if (name == "state") begun.state = value;
      if (name == "redirect_uri") begun.port = std::uint16_t(std::stoi(value.substr(value.rfind(':') + 1)));
    }
    return begun;
  }

  std::future<Reply> wait_for(const Begun& begun) {
    // The promise is shared because the reply comes after this function returns, from the wait's
    // own thread.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    const boost::json::object message{
        {"key", kKey}, {"cmd", "oauth_google_wait"}, {"args", boost::json::object{{"attemptId", begun.attempt_id}}}};
    dispatcher_.handle_message(boost::json::serialize(message), [promise](bool ok, std::string value) {
      promise->set_value({ok, std::move(value)});
    });
    return future;
  }

  // Returns once a wait has moved the attempt out of the slot.
  void until_taken() {
    // Polls every 1 ms for up to 5 s until the slot is empty, which is what a wait that took its
    // attempt leaves behind.
    for (auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < give_up;) {
      bool empty = false;
      (void)attempts_->run_locked([&](std::optional<oauth::PendingOAuth>& pending) { empty = !pending; });
      if (empty) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "no wait took the attempt";
  }

  static std::string browser_callback(const Begun& begun, const std::string& code) {
    // The raw HTTP request a browser would send to the loopback redirect, carrying the attempt's
    // state and the given code.
    return "GET /?state=" + begun.state + "&code=" + code + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  }

  std::vector<std::string> opened_;
  std::filesystem::path data_dir_;
  Runtime runtime_;
  std::shared_ptr<oauth::AttemptSlot> attempts_ = oauth::make_attempt_slot();
  // Declared after runtime_ and attempts_ because its initializer uses both and members are built
  // in declaration order; it is also destroyed before them.
  Dispatcher dispatcher_{runtime_, attempts_, std::string(kKey),
                         [this](const std::string& url) -> Status {
                           opened_.push_back(url);
                           return ok_status();
                         },
                         std::string(kApiBase)};
};

TEST_F(DispatcherTest, RefusesAWrongOrMissingKeyBeforeLookingAtTheName) {
  // The empty key, one differing only in its last character's case, and a short one; the commands
  // include open_url, whose opener must stay unused.
  for (std::string_view key : {"", "0123456789abcdefghiJ", "nope"}) {
    for (std::string_view cmd : {"oauth_google_cancel", "no_such_command", "opener|open_url"}) {
      const Reply reply = call(cmd, R"({"attemptId":"x","url":"https://127.0.0.1/"})", key);
      EXPECT_FALSE(reply.ok);
      EXPECT_EQ(reply.value, text(kInvalidInvocationKeyText));
    }
  }
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DispatcherTest, SelectsCommandsByExactName) {
  // Wrong case, a trailing space, an extra suffix and the empty name must all miss.
  for (std::string_view name : {"API_REQUEST", "api_request ", "Oauth_google_begin", "oauth_google_wait2", ""}) {
    const Reply reply = call(name, "{}");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, text("Command " + std::string(name) + " not found"));
  }
}

TEST_F(DispatcherTest, ShellServicesOutsideTheCapabilityAreRefused) {
  // Service names outside the capability get the ACL text, not the not-found text.
  for (std::string_view name : {"window|set_title", "opener|reveal_item_in_dir", "webview|create_webview_window"}) {
    const Reply reply = call(name, "{}");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, text("Command " + std::string(name) + " not allowed by ACL"));
  }
}

TEST_F(DispatcherTest, OpensOnlyAllowedUrls) {
  EXPECT_EQ(call("opener|open_url", R"({"url":"https://127.0.0.1/bantuan"})").value, "null");
  const Reply refused = call("opener|open_url", R"({"url":"http://127.0.0.1/"})");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, text("Not allowed to open url http://127.0.0.1/"));
  EXPECT_EQ(opened_, std::vector<std::string>{"https://127.0.0.1/bantuan"});
}

TEST_F(DispatcherTest, ArgumentErrorsReachThePageAsBareStrings) {
  // A request object under the wrong key req reads as a missing request.
  const Reply missing = call("api_request", R"({"req":{}})");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.value,
            text("invalid args `request` for command `api_request`: command api_request missing required key request"));

  const Reply wrong_type = call("oauth_google_begin", R"({"clientId":12})");
  EXPECT_FALSE(wrong_type.ok);
  EXPECT_EQ(wrong_type.value,
            text("invalid args `clientId` for command `oauth_google_begin`: invalid type: integer `12`, expected a string"));
}

TEST_F(DispatcherTest, CancelIgnoresExtraKeysAndResolvesNull) {
  const Reply reply = call("oauth_google_cancel", R"({"attemptId":"unknown","extra":[1,2,3]})");
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(reply.value, "null");
}

TEST_F(DispatcherTest, ApiRequestFailuresComeFromTheGateway) {
  const Reply reply = call(
      "api_request", R"({"request":{"url":"https://evil.example/api/v1/x","method":"GET","headers":{},"body":[]}})");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value, text("Alamat API berada di luar konfigurasi Lumra."));
}

TEST_F(DispatcherTest, CancelEndsAnAbandonedWaitAtOnce) {
  // More abandoned sign-ins than a small pool of listening threads would hold.
  for (int attempt = 0; attempt < 6; ++attempt) {
    SCOPED_TRACE(attempt);
    const Begun begun = begin_attempt();
    auto waiting = wait_for(begun);
    until_taken();
    EXPECT_TRUE(call("oauth_google_cancel", R"({"attemptId":")" + begun.attempt_id + R"("})").ok);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "the wait outlived its cancel";
    const Reply reply = waiting.get();
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, text("Proses masuk Google sudah berubah. Coba masuk lagi."));
    EXPECT_EQ(oauth::connect_loopback(begun.port), -1) << "the port is still open";
  }
}

TEST_F(DispatcherTest, WaitsTakeTheirAttemptAtOnceAndListenSideBySide) {
  std::vector<Begun> begun;
  std::vector<std::future<Reply>> waits;
  for (int attempt = 0; attempt < 6; ++attempt) {
    begun.push_back(begin_attempt());
    waits.push_back(wait_for(begun.back()));
    until_taken();  // before the next begin could replace it
  }
  // The newest was taken last; every one answers its own browser.
  for (std::size_t i = begun.size(); i-- > 0;) {
    SCOPED_TRACE(i);
    oauth::round_trip(begun[i].port, browser_callback(begun[i], "code-" + std::to_string(i)));
    ASSERT_EQ(waits[i].wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const Reply reply = waits[i].get();
    ASSERT_TRUE(reply.ok) << reply.value;
    EXPECT_EQ(boost::json::parse(reply.value).at("code").as_string(), "code-" + std::to_string(i));
  }
}

}  // namespace
}  // namespace lumra::shell
