// api_request through the bridge's command path: the body beside the call's JSON as raw bytes,
// the answer's body back the same way, and the dispatch's refusals in the bridge's reply form.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "gateway/limits.hpp"
#include "gateway/testing/test_pki.hpp"
#include "gateway/testing/test_server.hpp"
#include "shell/commands/dispatcher.hpp"
#include "shell/commands/setup.hpp"
#include "signin/oauth.hpp"

namespace lumra::shell {
namespace {

namespace json = boost::json;
using network::testing::ReceivedRequest;
using network::testing::ScriptedReply;

// The invocation key the dispatcher is built with; a frame carrying another key is refused.
constexpr std::string_view kKey = "0123456789abcdefghij";

// Every byte value, NUL and the bytes that are not UTF-8 included, many times over.
std::string all_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  // Since 7919 is odd, i*7919 covers all 256 byte values within each block of 256, and adding
  // i/256 shifts each block so consecutive blocks differ; e.g. i=1 gives 7919 & 0xFF = 239, i=256
  // gives 1.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 7919 + i / 256) & 0xFF);
  return bytes;
}

// Without a body the frame is bare JSON and the bytes must come from args; with one, a NUL
// separates them, which serialized JSON never contains unescaped.
std::vector<std::uint8_t> frame_of(const json::value& call, const std::string* body = nullptr) {
  const std::string head = json::serialize(call);
  std::vector<std::uint8_t> frame(head.begin(), head.end());
  if (body) {
    frame.push_back(0);
    frame.insert(frame.end(), body->begin(), body->end());
  }
  return frame;
}

// Pass an empty array as body when the bytes travel after the NUL, or an array of byte numbers to
// send them inside the JSON.
json::object request_call(const std::string& url, const json::value& body,
                          std::string_view key = kKey) {
  return {{"key", key},
          {"cmd", "api_request"},
          {"args",
           {{"request",
             {{"url", url},
              {"method", "POST"},
              {"headers", {{"Content-Type", "application/octet-stream"}}},
              {"body", body}}}}}};
}

struct Framed {
  json::value head;
  std::optional<std::string> tail;  // after the NUL, when there is one
};

class ApiFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own folder named after the test, cleared first so leftovers from an
    // earlier run never reach run_setup_step.
    data_dir_ = std::filesystem::temp_directory_path() /
                ("lumra-api-frame-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(data_dir_);
    SetupOverrides overrides;
    overrides.data_dir = data_dir_;
    overrides.api_base = server_.api_base();
    // The gateway trusts the test PKI's CA and points at the local test server, so real TLS runs
    // end to end.
    overrides.extra_ca_pem = pki_.ca_pem;
    auto gateway = run_setup_step(overrides);
    ASSERT_TRUE(gateway.ok()) << gateway.error();
    dispatcher_.set_gateway(*gateway);
  }
  void TearDown() override {
    // The runtime stops before its folder is removed.
    runtime_.shutdown();
    std::filesystem::remove_all(data_dir_);
  }

  // Runs on a thread of its own, as the window runs it on a worker.
  Framed send(std::vector<std::uint8_t> frame) {
    // std::launch::async forces a separate thread; capturing frame by reference holds because
    // answer.get() blocks until the lambda has returned.
    auto answer = std::async(std::launch::async, [&] {
      std::string reply;
      dispatcher_.handle_api_frame(std::move(frame),
                                   [&reply](std::string text) { reply = std::move(text); });
      return reply;
    });
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const std::string reply = answer.get();
    // The reply has the same layout: JSON, then after the first NUL the answer's raw body.
    const auto nul = reply.find('\0');
    Framed framed{json::parse(reply.substr(0, nul)), std::nullopt};
    if (nul != std::string::npos) framed.tail = reply.substr(nul + 1);
    return framed;
  }

  std::string url(std::string_view path) const { return server_.api_base() + std::string(path); }

  // Declared before server_, so it is initialized before the server's handler can read it; 1 MiB
  // keeps the answer well beyond a small buffer.
  std::string answer_body_ = all_bytes(1 << 20);
  network::testing::TestPki pki_ = network::testing::make_test_pki();
  network::testing::TestServer server_{
      pki_, [this](const ReceivedRequest&) {
        ScriptedReply reply;
        reply.status = 201;
        reply.headers = {{"Content-Type", "application/octet-stream"}, {"X-A", "1"}};
        reply.body = answer_body_;
        return reply;
      }};
  std::filesystem::path data_dir_;
  // Declared before dispatcher_, which takes it, so it is built first and destroyed last.
  Runtime runtime_;
  Dispatcher dispatcher_{runtime_, oauth::make_attempt_slot(), std::string(kKey),
                         [](const std::string&) { return ok_status(); },
                         "https://127.0.0.1/api/v1"};
};

TEST_F(ApiFrameTest, TheBodyGoesAsRawBytesAndTheAnswerComesBackTheSameWay) {
  // An empty args body means the 3 MiB after the NUL is what gets sent.
  const std::string body = all_bytes(3 << 20);
  const Framed reply = send(frame_of(request_call(url("/upload"), json::array{}), &body));
  ASSERT_TRUE(reply.head.as_object().contains("ok")) << json::serialize(reply.head);
  const json::object& ok = reply.head.at("ok").as_object();
  EXPECT_EQ(ok.at("status"), 201);
  // The server sent X-A; the reply lists header names lower-cased.
  EXPECT_EQ(ok.at("headers").at("x-a"), "1");
  // The answer's bytes travel only in the tail, leaving the JSON body an empty array.
  EXPECT_EQ(ok.at("body"), json::array{});
  ASSERT_TRUE(reply.tail.has_value());
  EXPECT_TRUE(*reply.tail == answer_body_) << "the answer's bytes came back changed";
  const auto received = server_.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_TRUE(received[0].body == body) << "the service received other bytes than the page sent";
}

TEST_F(ApiFrameTest, ABodyWrittenAsJsonNumbersIsSentAsWell) {
  // With no NUL the body comes from args: 0, 104, 105, 255 become the bytes NUL, 'h', 'i', 0xFF,
  // while the answer still returns as a tail.
  const Framed reply = send(frame_of(request_call(url("/small"), json::array{0, 104, 105, 255})));
  ASSERT_TRUE(reply.head.as_object().contains("ok")) << json::serialize(reply.head);
  EXPECT_EQ(reply.tail, answer_body_);
  ASSERT_EQ(server_.received().size(), 1u);
  EXPECT_EQ(server_.received()[0].body, std::string("\0hi\xFF", 4));
}

TEST_F(ApiFrameTest, RefusalsAreBareStringsAndSendNothing) {
  // One byte past network::max_request_body; ABodyOfExactlyTheLimitIsSent shows the bound itself
  // is allowed.
  const std::string limit_body(network::max_request_body + 1, 'x');
  const std::string empty;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> frame;
    std::string rejection;
  };
  std::vector<Case> cases;
  cases.push_back({"wrong key", frame_of(request_call(url("/a"), json::array{}, "nope"), &empty),
                   "Invalid invocation key"});
  cases.push_back(
      {"another command",
       frame_of(json::object{
           {"key", kKey}, {"cmd", "oauth_google_cancel"}, {"args", {{"attemptId", "x"}}}}),
       "Command oauth_google_cancel not found"});
  // Two bytes that are neither JSON nor followed by a NUL.
  cases.push_back({"not JSON", {'{', 'x'}, "malformed IPC message"});
  cases.push_back(
      {"no request",
       frame_of(json::object{{"key", kKey}, {"cmd", "api_request"}, {"args", json::object{}}}),
       "invalid args `request` for command `api_request`: command api_request missing required key "
       "request"});
  cases.push_back({"body of text", frame_of(request_call(url("/a"), "abc")),
                   "invalid args `request` for command `api_request`: invalid type: string "
                   "\"abc\", expected a sequence"});
  cases.push_back({"one byte over the limit",
                   frame_of(request_call(url("/a"), json::array{}), &limit_body),
                   "Ukuran permintaan terlalu besar."});
  cases.push_back(
      {"outside the API base",
       frame_of(request_call("https://elsewhere.example/api/v1/a", json::array{}), &empty),
       "Alamat API berada di luar konfigurasi Lumra."});
  for (auto& c : cases) {
    const Framed reply = send(std::move(c.frame));
    // Each refusal is a bare {"err": text} with no tail.
    EXPECT_EQ(reply.head, json::value({{"err", c.rejection}})) << c.name;
    EXPECT_FALSE(reply.tail.has_value()) << c.name;
  }
  // Checked once after all cases: none of the seven refusals reached the service.
  EXPECT_TRUE(server_.received().empty());
}

TEST_F(ApiFrameTest, ABodyOfExactlyTheLimitIsSent) {
  const std::string body = all_bytes(network::max_request_body);
  const Framed reply = send(frame_of(request_call(url("/limit"), json::array{}), &body));
  ASSERT_TRUE(reply.head.as_object().contains("ok")) << json::serialize(reply.head);
  ASSERT_EQ(server_.received().size(), 1u);
  // Comparing sizes only keeps a failure message short for a body this large.
  EXPECT_EQ(server_.received()[0].body.size(), body.size());
}

}  // namespace
}  // namespace lumra::shell
