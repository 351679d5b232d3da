/*
 * Tests api_request against a local HTTPS test server that the fixture starts, watching both the
 * call's result and what reaches the wire. start() builds gateway state whose API base sits on
 * that server, url() and request() build calls the checks accept, and script_ decides each reply
 * from the request it got. server_->received() and server_->connections() record what was actually
 * sent, so a refused call is shown to send nothing. The expected failure texts are compared byte
 * for byte with the ones api_request returns.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "gateway/testing/gateway_fixture.hpp"

namespace lumra::network {
namespace {

using testing::GatewayFixture;
using testing::ReceivedRequest;
using testing::ScriptedReply;

// The same text as outside_base in api_request.cpp; the two must be changed together or these
// comparisons fail.
constexpr const char* outside = "Alamat API berada di luar konfigurasi Lumra.";
constexpr const char* cannot_connect =
    "Tidak dapat terhubung ke Lumra. Periksa koneksi lalu coba lagi.";

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Finds the first value whose name matches exactly; the page sees names lower-cased (as the
// expected list in ResponseHeadersAreMergedFilteredAndSorted shows), so callers pass lower-case
// names.
std::optional<std::string> header_of(const ApiResponse& response, const std::string& name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

class ApiRequestTest : public GatewayFixture {};

TEST_F(ApiRequestTest, UrlMustLieUnderTheApiBase) {
  auto state = start();
  const std::string origin = "https://127.0.0.1:" + std::to_string(server_->port());
  // One port higher, so effective_port differs and same_origin fails even though scheme and host
  // match.
  const std::string other_port = "https://127.0.0.1:" + std::to_string(server_->port() + 1);
  struct Case {
    std::string url;
    std::optional<std::string> failure;  // none: accepted and sent
  } cases[] = {
      {origin + "/api/v1/ping?x=1#frag", std::nullopt},
      {origin + "/api/v1/", std::nullopt},
      {origin + "/api/v1/a/./b/../c", std::nullopt},
      {"HTTPS://127.0.0.1:" + std::to_string(server_->port()) + "/api/v1/upper-scheme",
       std::nullopt},
      {origin + "/api/v1", outside},
      {origin + "/api/v10/x", outside},
      {origin + "/api/v1/../secret", outside},
      {origin + "/api/v1/%2e%2e/secret", outside},
      {origin + "/other", outside},
      {"http://127.0.0.1:" + std::to_string(server_->port()) + "/api/v1/x", outside},
      {other_port + "/api/v1/x", outside},
      {"https://localhost:" + std::to_string(server_->port()) + "/api/v1/x", outside},
      {"https://user@127.0.0.1:" + std::to_string(server_->port()) + "/api/v1/x", outside},
      {"https://:secret@127.0.0.1:" + std::to_string(server_->port()) + "/api/v1/x", outside},
      {"/api/v1/x", "Alamat API tidak sah."},
      {"not a url", "Alamat API tidak sah."},
      {"", "Alamat API tidak sah."},
      {"https://127.0.0.1:99999/api/v1/x", "Alamat API tidak sah."},
      {"https://exa mple.test/api/v1/x", "Alamat API tidak sah."},
  };
  // Counts the accepted cases, so the server's log must hold exactly one request per accepted URL,
  // in case order.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    auto result = api_request(*state, request(c.url));
    if (c.failure) {
      ASSERT_FALSE(result) << c.url;
      EXPECT_EQ(result.error(), *c.failure) << c.url;
    } else {
      ASSERT_TRUE(result) << c.url << ": " << result.error();
      ++sent;
    }
  }
  const auto received = server_->received();
  ASSERT_EQ(received.size(), sent);
  // The fragment is not sent, while the query is kept.
  EXPECT_EQ(received[0].target, "/api/v1/ping?x=1");
  // normalize_path resolves the dot segments: "/api/v1/a/./b/../c" drops "./" and then "b/..",
  // leaving "/api/v1/a/c", which still starts with "/api/v1/".
  EXPECT_EQ(received[2].target, "/api/v1/a/c");
}

TEST_F(ApiRequestTest, UrlsABrowserAcceptsAreCheckedAndSentAsItReadsThem) {
  auto state = start();
  const std::string port = std::to_string(server_->port());
  const std::string origin = "https://127.0.0.1:" + port;
  // Each URL is read as a browser would read it; the target is what the server must receive, and
  // every refusal here is the "outside" text.
  const struct {
    std::string url;
    std::optional<std::string> target;  // none: refused as outside the base
  } cases[] = {
      {origin + "/api/v1/x?q=[a]", "/api/v1/x?q=%5Ba%5D"},
      {origin + "/api/v1/a|b", "/api/v1/a%7Cb"},
      {origin + "/api/v1/cari?q=50%&t={x}", "/api/v1/cari?q=50%25&t=%7Bx%7D"},
      {"https://2130706433:" + port + "/api/v1/ip", "/api/v1/ip"},
      {"https:\\127.0.0.1:" + port + "\\api\\v1\\back", "/api/v1/back"},
      {" " + origin + "/api/v1/sp\tace\n", "/api/v1/space"},
      {origin + "/api/v1/.%2e\\secret", std::nullopt},
      {origin + "@evil.example/api/v1/x", std::nullopt},
      {"mailto:x@127.0.0.1", std::nullopt},
  };
  // Only accepted cases add a target, so the server's log must match this list in order.
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    auto result = api_request(*state, request(c.url));
    if (c.target) {
      ASSERT_TRUE(result) << c.url << ": " << result.error();
      expected.push_back(*c.target);
    } else {
      ASSERT_FALSE(result) << c.url;
      EXPECT_EQ(result.error(), outside) << c.url;
    }
  }
  std::vector<std::string> targets;
  for (const auto& r : server_->received()) targets.push_back(r.target);
  EXPECT_EQ(targets, expected);
}

TEST_F(ApiRequestTest, ExplicitDefaultPortIsTheSameOrigin) {
  auto settings = this->settings();
  settings.api_base = "https://127.0.0.1/api/v1";
  auto state = initialise_gateway(settings);
  ASSERT_TRUE(state);
  // Passing the check means trying to connect; nothing of ours answers on 443.
  auto accepted = api_request(**state, request("https://127.0.0.1:443/api/v1/x"));
  // Refused with cannot_connect rather than "outside": effective_port gives 443 to the base
  // without a port, so ":443" passed the origin check.
  ASSERT_FALSE(accepted);
  EXPECT_EQ(accepted.error(), cannot_connect);
  auto refused = api_request(**state, request("https://127.0.0.1:444/api/v1/x"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), outside);
}

TEST_F(ApiRequestTest, UrlIsCheckedBeforeSizeAndMethod) {
  auto state = start();
  ApiRequest bad = request("http://elsewhere.example/api/v1/x", "get me");
  // One byte over the largest body that RequestBodyUpToTwelveMebibytesIsSent shows going out, and
  // the method "get me" is not a token, yet the URL check runs first and wins.
  bad.body.assign(12 * 1024 * 1024 + 1, 'x');
  auto result = api_request(*state, bad);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), outside);

  // With the URL now under the base, the size check is the first to fail, before the method is
  // looked at.
  bad.url = url("/x");
  result = api_request(*state, bad);
  EXPECT_EQ(result.error(), "Ukuran permintaan terlalu besar.");
  // No connection at all: every refusal happens before the client is used.
  EXPECT_EQ(server_->connections(), 0u);
}

TEST_F(ApiRequestTest, OnlyFiveMethodsAreSent) {
  auto state = start();
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    auto result = api_request(*state, request(url("/m"), method));
    ASSERT_TRUE(result) << method << ": " << result.error();
  }
  const struct {
    const char* method;
    const char* failure;
  } refused[] = {
      {"get", "Metode API tidak diizinkan."},     {"HEAD", "Metode API tidak diizinkan."},
      {"OPTIONS", "Metode API tidak diizinkan."}, {"TRACE", "Metode API tidak diizinkan."},
      {"CONNECT", "Metode API tidak diizinkan."}, {"", "Metode API tidak sah."},
      {"GE T", "Metode API tidak sah."},          {"GET\r\n", "Metode API tidak sah."},
      {"G(T", "Metode API tidak sah."},
  };
  // "get" is a valid token but not in the exact, case-sensitive allowed list, so it is "not
  // allowed"; a space, CR/LF or "(" is no token character, so those are "not valid".
  for (const auto& c : refused) {
    auto result = api_request(*state, request(url("/m"), c.method));
    ASSERT_FALSE(result) << c.method;
    EXPECT_EQ(result.error(), c.failure) << c.method;
  }
  std::vector<std::string> seen;
  for (const auto& r : server_->received()) seen.push_back(r.method);
  // Only the five accepted calls reached the server, in the order they were made.
  EXPECT_EQ(seen, (std::vector<std::string>{"GET", "POST", "PUT", "PATCH", "DELETE"}));
}

TEST_F(ApiRequestTest, RequestBodyUpToTwelveMebibytesIsSent) {
  auto state = start();
  ApiRequest upload = request(url("/upload"), "POST");
  upload.body.assign(12 * 1024 * 1024, 'u');
  upload.body.back() = 'z';
  auto result = api_request(*state, upload);
  ASSERT_TRUE(result) << result.error();
  ASSERT_EQ(server_->received().size(), 1u);
  const std::string body = server_->received()[0].body;
  EXPECT_EQ(body.size(), 12u * 1024 * 1024);
  EXPECT_EQ(body.back(), 'z');

  // Now 12 MiB plus one byte: refused, and the server's count stays at one.
  upload.body.push_back('!');
  result = api_request(*state, upload);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Ukuran permintaan terlalu besar.");
  EXPECT_EQ(server_->received().size(), 1u);

  // An empty body still goes out as an empty body.
  result = api_request(*state, request(url("/empty"), "POST"));
  ASSERT_TRUE(result);
  // An empty body is still sent, with a length of zero.
  EXPECT_EQ(server_->received().back().header("content-length"), "0");
}

TEST_F(ApiRequestTest, ResponseBodyUpToSixteenMebibytesIsReturned) {
  // Static, so the captureless lambda below can use it.
  static const std::string limit_body(16 * 1024 * 1024, 'r');
  script_ = [](const ReceivedRequest& r) {
    ScriptedReply reply;
    reply.body = limit_body;
    // One byte past the 16 MiB limit.
    if (r.target.find("over") != std::string::npos) reply.body += 'x';
    // A chunked reply declares no length, so the limit can only be caught while the body streams
    // in.
    reply.chunked = r.target.find("chunked") != std::string::npos;
    return reply;
  };
  auto state = start();
  for (const char* path : {"/exact", "/exact-chunked"}) {
    auto result = api_request(*state, request(url(path)));
    ASSERT_TRUE(result) << path << ": " << result.error();
    EXPECT_EQ(result->body.size(), limit_body.size()) << path;
  }
  // Declared too long, and too long only while streaming: both refused.
  for (const char* path : {"/over", "/over-chunked"}) {
    auto result = api_request(*state, request(url(path)));
    ASSERT_FALSE(result) << path;
    EXPECT_EQ(result.error(), "Respons server terlalu besar.") << path;
  }
}

TEST_F(ApiRequestTest, TooLargeAnswerStopsReadingAtOnce) {
  static const std::string mebibyte(1024 * 1024, 'g');
  script_ = [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.body = mebibyte;
    reply.chunked = true;
    reply.repeat = 256;  // far more than socket buffers could swallow after the client stops
    return reply;
  };
  auto state = start();
  auto result = api_request(*state, request(url("/endless")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Respons server terlalu besar.");
  // The client hung up with most of the answer unsent, so the server's writing fails.
  for (int i = 0; i < 100 && server_->replies_cut_short() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(server_->replies_cut_short(), 1u);
}

TEST_F(ApiRequestTest, AnswerBrokenOffIsUnreadable) {
  script_ = [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.headers = {{"Set-Cookie", "lumra_refresh=early; Path=/api/v1/auth; Max-Age=60"}};
    reply.body = "only the start";
    reply.declared_length = 1000;  // then the connection closes
    return reply;
  };
  auto state = start();
  // The path ends with /auth/login, so the generation is bumped before sending and read after the
  // bump; take_over_cookies sees the same generation and keeps the cookie.
  auto result = api_request(*state, request(url("/auth/login"), "POST"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Respons server belum dapat dibaca.");
  // The head came in whole, so its cookie was taken over and saved before the body broke off.
  EXPECT_NE(saved_json().find("lumra_refresh=early"), std::string::npos);
}

TEST_F(ApiRequestTest, RedirectIsReturnedNotFollowed) {
  script_ = [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.status = 302;
    reply.headers = {{"Location", "/api/v1/elsewhere"}};
    return reply;
  };
  auto state = start();
  auto result = api_request(*state, request(url("/moved")));
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->status, 302);
  EXPECT_EQ(header_of(*result, "location"), "/api/v1/elsewhere");
  // One request only: the 302 went back to the page and Location was not followed.
  EXPECT_EQ(server_->received().size(), 1u);
}

TEST_F(ApiRequestTest, ResponseHeadersAreMergedFilteredAndSorted) {
  script_ = [](const ReceivedRequest&) {
    ScriptedReply reply;
    reply.status = 404;
    reply.headers = {{"X-A", "first"},
                     {"Content-Type", "application/json"},
                     {"x-a", "second"},
                     {"X-Bin", "caf\xc3\xa9"},
                     {"X-Tab", "a\tb"},
                     {"Set-Cookie", "other=1"},
                     {"set-cookie", "lumra_refresh=abc; Path=/api/v1/auth"},
                     {"Aa", "upper"}};
    reply.body = "{}";
    return reply;
  };
  auto state = start();
  auto result = api_request(*state, request(url("/h")));
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->status, 404);
  // Traced: the two X-A values become one, the last ("second"); X-Bin carries bytes above 0x7E and
  // is dropped; the tab is visible text; both set-cookie lines are dropped; names are in byte
  // order, "aa" before "content-length".
  const HeaderList expected = {{"aa", "upper"},
                               {"content-length", "2"},
                               {"content-type", "application/json"},
                               {"x-a", "second"},
                               {"x-tab", "a\tb"}};
  EXPECT_EQ(result->headers, expected);
  EXPECT_EQ(text_of(result->body), "{}");
}

// windowBits 15 + 16 makes zlib write a gzip wrapper; deflateBound gives the worst-case output
// size, so a single Z_FINISH call ends the stream, and the string is then cut to total_out.
std::string gzipped(const std::string& bytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

TEST_F(ApiRequestTest, GzipIsAskedForAndThePageGetsTheAnswerInflated) {
  std::string standings = R"({"success":true,"data":{"leaderboard":[)";
  for (int i = 1; i <= 500; ++i) {
    standings += std::string(i > 1 ? "," : "") + R"({"user_id":)" + std::to_string(i) +
                 R"(,"display_name":"Peserta )" + std::to_string(i) + R"("})";
  }
  standings += "]}}";
  script_ = [&](const ReceivedRequest& r) {
    ScriptedReply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    if (r.target.find("packed") != std::string::npos) {
      reply.headers.emplace_back("Content-Encoding", "gzip");
      reply.headers.emplace_back("Vary", "Accept-Encoding");
      reply.body = gzipped(standings);
    } else {
      reply.body = standings;
    }
    return reply;
  };
  auto state = start();
  for (const char* path : {"/packed", "/plain"}) {
    auto result = api_request(*state, request(url(path)));
    ASSERT_TRUE(result) << path << ": " << result.error();
    // Both calls ask for gzip, whether or not the reply is compressed.
    EXPECT_NE(server_->received().back().header("accept-encoding").value_or("").find("gzip"),
              std::string::npos)
        << path;
    EXPECT_EQ(text_of(result->body), standings) << path;
    EXPECT_FALSE(header_of(*result, "content-encoding")) << path;
    EXPECT_EQ(header_of(*result, "content-type"), "application/json") << path;
  }
  auto packed = api_request(*state, request(url("/packed")));
  ASSERT_TRUE(packed);
  // After inflation the received content-length counts compressed bytes, so page_headers leaves it
  // out.
  EXPECT_FALSE(header_of(*packed, "content-length")) << "the compressed length is not the body's";
  EXPECT_EQ(header_of(*packed, "vary"), "Accept-Encoding");
  auto plain = api_request(*state, request(url("/plain")));
  ASSERT_TRUE(plain);
  // An uncompressed answer keeps its length, which matches the body the page gets.
  EXPECT_EQ(header_of(*plain, "content-length"), std::to_string(standings.size()));
}

TEST_F(ApiRequestTest, OnlyAcceptContentTypeAndAuthorizationAreForwarded) {
  auto state = start();
  ApiRequest call = request(url("/me"), "POST");
  call.headers = {{"Cookie", "lumra_refresh=forged"},
                  {"Authorization", "Bearer  abc.def "},
                  {"User-Agent", "page"},
                  {"Origin", "lumra://localhost"},
                  {"X-Custom", "1"},
                  {"accept", "application/json"},
                  {"Content-Type", "application/json"}};
  call.body = {'{', '}'};
  ASSERT_TRUE(api_request(*state, call));
  auto got = server_->received().back();
  // The inner double space goes through as given, while the trailing blank is not in the received
  // value.
  EXPECT_EQ(got.values("authorization"), std::vector<std::string>{"Bearer  abc.def"});
  EXPECT_EQ(got.values("accept"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(got.values("content-type"), std::vector<std::string>{"application/json"});
  // The page's forged Cookie is not forwarded, and this fresh jar adds none of its own.
  EXPECT_TRUE(got.values("cookie").empty());
  EXPECT_TRUE(got.values("user-agent").empty());
  EXPECT_TRUE(got.values("origin").empty());
  EXPECT_TRUE(got.values("x-custom").empty());
  EXPECT_EQ(got.body, "{}");

  // Without the page's Accept the client's default goes out, and no content type is invented.
  ASSERT_TRUE(api_request(*state, request(url("/plain"), "POST")));
  got = server_->received().back();
  EXPECT_EQ(got.header("accept"), "*/*");
  EXPECT_FALSE(got.header("content-type"));
}

TEST_F(ApiRequestTest, ControlByteInAForwardedValueSendsNothing) {
  auto state = start();
  ApiRequest call = request(url("/me"));
  // CR and LF are control bytes, so forwarded marks the call unsendable and api_request stops with
  // cannot_connect before any connection.
  call.headers = {{"Authorization", "Bearer x\r\nX-Injected: 1"}};
  auto result = api_request(*state, call);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), cannot_connect);
  EXPECT_EQ(server_->connections(), 0u);
}

TEST_F(ApiRequestTest, DeadPortCannotConnect) {
  auto settings = this->settings();
  const auto port = std::to_string(testing::TestServer::dead_port());
  settings.api_base = "https://127.0.0.1:" + port + "/api/v1";
  auto state = initialise_gateway(settings);
  ASSERT_TRUE(state);
  // Nothing listens on the dead port, so a URL that passes every check still fails to connect.
  auto result = api_request(**state, request("https://127.0.0.1:" + port + "/api/v1/x"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), cannot_connect);
}

TEST_F(ApiRequestTest, ServerOutsideTheTrustStoreCannotConnect) {
  auto settings = this->settings();
  settings.trust_anchor_pem.clear();  // the system store alone does not know the test CA
  auto state = initialise_gateway(settings);
  ASSERT_TRUE(state);
  auto result = api_request(**state, request(url("/x")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), cannot_connect);

  settings.trust_anchor_pem = "-----BEGIN CERTIFICATE-----\nnonsense\n-----END CERTIFICATE-----\n";
  // A pinned anchor that will not parse makes initialise_gateway fail, rather than falling back to
  // the system store.
  EXPECT_FALSE(initialise_gateway(settings)) << "a broken pinned anchor fails start-up";
}

TEST_F(ApiRequestTest, ProxyVariablesAreHonoured) {
  auto state = start();
  // Every call below goes to the proxy named in the environment; none answers there.
  const std::string proxy = "http://127.0.0.1:" + std::to_string(testing::TestServer::dead_port());
  ::setenv("https_proxy", proxy.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  auto through_proxy = api_request(*state, request(url("/via-proxy")));
  ::unsetenv("https_proxy");
  ASSERT_FALSE(through_proxy);
  EXPECT_EQ(through_proxy.error(), cannot_connect);
  // No connection reached the test server, so the call went to the proxy named in the environment.
  EXPECT_EQ(server_->connections(), 0u);
  // With the variable gone the next call goes direct, so the environment is read per call.
  EXPECT_TRUE(api_request(*state, request(url("/direct"))));
}

// Whoever else loads from the service (the web view) may trust what the gateway verified for
// the API host: its name as the API base writes it, and the certificate it presented.
TEST_F(ApiRequestTest, TheApiHostsVerifiedCertificateIsTold) {
  auto settings = this->settings();
  // The base names the host as "localhost", which is the name the callback must be given.
  const std::string base = "https://localhost:" + std::to_string(server_->port()) + "/api/v1";
  settings.api_base = base;
  std::mutex mutex;
  std::vector<std::pair<std::string, std::size_t>> told;
  settings.on_service_certificate = [&](const std::string& host, platform::ByteView der) {
    std::lock_guard lock(mutex);
    told.emplace_back(host, der.size());
  };
  auto state = initialise_gateway(settings);
  ASSERT_TRUE(state);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(api_request(**state, request(base + "/x")));
  // Two calls over one connection: the certificate is reported once per connection, not per call.
  ASSERT_EQ(told.size(), 1u) << "one connection, told once";
  EXPECT_EQ(told[0].first, "localhost");
  EXPECT_GT(told[0].second, 0u);
}

TEST_F(ApiRequestTest, ConnectionIsReusedAcrossCalls) {
  auto state = start();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(api_request(*state, request(url("/again"))));
  // Three calls, one connection: the client keeps the connection open between calls.
  EXPECT_EQ(server_->connections(), 1u);
}

}  // namespace
}  // namespace lumra::network
