#include "shell/commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>

#include "gateway/gateway.hpp"
#include "shell/commands/setup.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {
namespace {

constexpr std::string_view kKey = "0123456789abcdefghij";
constexpr std::string_view kApiBase = "https://127.0.0.1:1/api/v1";

struct Reply {
  bool ok;
  std::string value;
};

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_dir_ = std::filesystem::temp_directory_path() /
                ("lumra-dispatch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_dir_);
    SetupOverrides overrides;
    overrides.data_dir = data_dir_;
    overrides.api_base = std::string(kApiBase);
    auto gateway = run_setup_step(overrides);
    ASSERT_TRUE(gateway.ok()) << gateway.error();
    dispatcher_.set_gateway(*gateway);
  }
  void TearDown() override {
    runtime_.shutdown();
    std::filesystem::remove_all(data_dir_);
  }

  Reply call(std::string_view cmd, std::string_view args_json, std::string_view key = kKey) {
    boost::json::object message{{"key", key}, {"cmd", cmd}, {"args", boost::json::parse(args_json)}};
    std::promise<Reply> promise;
    auto future = promise.get_future();
    dispatcher_.handle_message(boost::json::serialize(message),
                               [&promise](bool ok, std::string value) { promise.set_value({ok, std::move(value)}); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
  }

  static std::string text(std::string_view value) { return boost::json::serialize(boost::json::string(value)); }

  std::vector<std::string> opened_;
  std::filesystem::path data_dir_;
  Runtime runtime_;
  Dispatcher dispatcher_{runtime_, oauth::make_attempt_slot(), std::string(kKey),
                         [this](const std::string& url) -> Status {
                           opened_.push_back(url);
                           return ok_status();
                         },
                         std::string(kApiBase)};
};

TEST_F(DispatcherTest, RefusesAWrongOrMissingKeyBeforeLookingAtTheName) {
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
  for (std::string_view name : {"API_REQUEST", "api_request ", "Oauth_google_begin", "oauth_google_wait2", ""}) {
    const Reply reply = call(name, "{}");
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.value, text("Command " + std::string(name) + " not found"));
  }
}

TEST_F(DispatcherTest, ShellServicesOutsideTheCapabilityAreRefused) {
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

}  // namespace
}  // namespace lumra::shell
