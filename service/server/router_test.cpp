#include "service/server/router.hpp"

#include <gtest/gtest.h>

#include "service/refusal.hpp"

namespace lumra::service::server {
namespace {

namespace json = boost::json;

storage::UserRecord account(std::string status, std::string role = "user") {
  storage::UserRecord user;
  user.id = 5;
  user.email = "ani@example.com";
  user.role = std::move(role);
  user.account_status = std::move(status);
  return user;
}

// Tokens in these tests name the account they stand for.
std::optional<storage::UserRecord> by_token(std::string_view token) {
  if (token == "aktif") return account("active");
  if (token == "menunggu") return account("pending_deletion");
  if (token == "admin") return account("active", "admin");
  // The account lookup can write (a purge) and so meet a locked database, or fail otherwise.
  if (token == "terkunci") throw storage::Error("database is locked");
  if (token == "rusak") throw std::runtime_error("bad record");
  return std::nullopt;
}

Request request(http::verb method, std::string target, std::string body = {}, std::string token = {}) {
  Request r{method, target, 11};
  if (!token.empty()) r.set(http::field::authorization, "Bearer " + token);
  r.body() = std::move(body);
  r.prepare_payload();
  return r;
}

std::string code_of(const Reply& reply) {
  if (!reply.data.is_object() || !reply.data.as_object().contains("code")) return {};
  return std::string(reply.data.as_object().at("code").as_string());
}

class RouterTest : public ::testing::Test {
 protected:
  Router router{by_token};
  void SetUp() override {
    router.add(http::verb::get, "/api/v1/collections/:id/cards/:card", {},
               [](RequestContext& c) { return Reply::ok(json::object{{"id", c.params["id"]}, {"card", c.params["card"]}}); });
    router.add(http::verb::post, "/api/v1/echo", {}, [](RequestContext& c) { return Reply::ok(c.body); });
    router.add(http::verb::get, "/api/v1/learn", {Access::learner}, [](RequestContext&) { return Reply::ok(1); });
    router.add(http::verb::get, "/api/v1/mine", {Access::signed_in}, [](RequestContext&) { return Reply::ok(1); });
    router.add(http::verb::get, "/api/v1/admin", {Access::admin}, [](RequestContext&) { return Reply::ok(1); });
    router.add(http::verb::get, "/api/v1/boom", {}, [](RequestContext&) -> Reply { throw std::runtime_error("x"); });
    router.add(http::verb::get, "/api/v1/storage", {},
               [](RequestContext&) -> Reply { throw storage::Error("disk I/O error"); });
    router.add(http::verb::get, "/api/v1/unique", {}, [](RequestContext&) -> Reply {
      throw storage::ConstraintError("UNIQUE constraint failed");
    });
    router.add(http::verb::get, "/api/v1/odd", {}, [](RequestContext&) -> Reply { throw 42; });
    router.add(http::verb::get, "/api/v1/refused", {}, [](RequestContext&) -> Reply {
      throw Refusal(409, "ALREADY_THERE", "Sudah ada.");
    });
  }
};

TEST_F(RouterTest, PatternsCaptureParametersAndIgnoreTheQuery) {
  Reply reply = router.handle(request(http::verb::get, "/api/v1/collections/12/cards/abc?x=1"), "127.0.0.1");
  EXPECT_EQ(reply.status, 200u);
  EXPECT_EQ(reply.data, (json::object{{"id", "12"}, {"card", "abc"}}));
}

TEST_F(RouterTest, ARouteOfTheSameShapeCannotBeAddedTwice) {
  auto nothing = [](RequestContext&) { return Reply::ok(json::object{}); };
  EXPECT_THROW(router.add(http::verb::get, "/api/v1/collections/:other/cards/:x", {}, nothing), std::logic_error);
  EXPECT_NO_THROW(router.add(http::verb::post, "/api/v1/collections/:id/cards/:card", {}, nothing));
  EXPECT_NO_THROW(router.add(http::verb::get, "/api/v1/collections/:id/cards", {}, nothing));
}

TEST_F(RouterTest, UnknownPathIs404AndWrongMethodIs405WithAllow) {
  Reply missing = router.handle(request(http::verb::get, "/api/v1/nothing"), "");
  EXPECT_EQ(missing.status, 404u);
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(code_of(missing), "NOT_FOUND");
  EXPECT_FALSE(missing.message.empty());

  Reply wrong = router.handle(request(http::verb::delete_, "/api/v1/echo"), "");
  EXPECT_EQ(wrong.status, 405u);
  ASSERT_EQ(wrong.headers.size(), 1u);
  EXPECT_EQ(wrong.headers[0], (std::pair<std::string, std::string>{"Allow", "POST"}));
}

TEST_F(RouterTest, BodyMustBeAJsonObject) {
  EXPECT_EQ(router.handle(request(http::verb::post, "/api/v1/echo", R"({"a":1})"), "").data, (json::object{{"a", 1}}));
  EXPECT_EQ(router.handle(request(http::verb::post, "/api/v1/echo", ""), "").status, 200u);
  for (const char* bad : {"{", "[1,2]", "\"text\"", "{\"a\":1}x"}) {
    Reply reply = router.handle(request(http::verb::post, "/api/v1/echo", bad), "");
    EXPECT_EQ(reply.status, 400u) << bad;
    EXPECT_EQ(code_of(reply), "INVALID_JSON") << bad;
  }
}

TEST_F(RouterTest, AccessRules) {
  struct Case {
    const char* path;
    const char* token;
    unsigned status;
    const char* code;
  };
  const Case cases[] = {
      {"/api/v1/learn", "", 401, "UNAUTHENTICATED"},
      {"/api/v1/learn", "palsu", 401, "UNAUTHENTICATED"},
      {"/api/v1/learn", "aktif", 200, ""},
      {"/api/v1/learn", "menunggu", 403, "ACCOUNT_PENDING_DELETION"},
      {"/api/v1/mine", "menunggu", 200, ""},
      {"/api/v1/mine", "", 401, "UNAUTHENTICATED"},
      {"/api/v1/admin", "aktif", 403, "FORBIDDEN"},
      {"/api/v1/admin", "admin", 200, ""},
  };
  for (const Case& c : cases) {
    Reply reply = router.handle(request(http::verb::get, c.path, {}, c.token), "");
    EXPECT_EQ(reply.status, c.status) << c.path << " " << c.token;
    EXPECT_EQ(code_of(reply), c.code) << c.path << " " << c.token;
  }
  Request basic = request(http::verb::get, "/api/v1/mine");
  basic.set(http::field::authorization, "Basic YWxhZGRpbjpvcGVuc2VzYW1l");
  EXPECT_EQ(router.handle(basic, "").status, 401u);
}

TEST_F(RouterTest, HandlerFailureIsAnEnvelope500AndReported) {
  std::string reported;
  router.on_error([&](const std::string& what) { reported = what; });
  Reply reply = router.handle(request(http::verb::get, "/api/v1/boom"), "");
  EXPECT_EQ(reply.status, 500u);
  EXPECT_EQ(code_of(reply), "INTERNAL_ERROR");
  EXPECT_NE(reported.find("/api/v1/boom"), std::string::npos);
}

// A domain's refusal is the answer itself, not a failure: its status, code and sentence go
// out as they are and nothing is reported.
TEST_F(RouterTest, ADomainRefusalIsAnsweredAsItIs) {
  bool reported = false;
  router.on_error([&](const std::string&) { reported = true; });
  Reply reply = router.handle(request(http::verb::get, "/api/v1/refused"), "");
  EXPECT_EQ(reply.status, 409u);
  EXPECT_FALSE(reply.success);
  EXPECT_EQ(code_of(reply), "ALREADY_THERE");
  EXPECT_EQ(reply.message, "Sudah ada.");
  EXPECT_FALSE(reported);
}

// Whatever throws, wherever on the way (the authenticator, the handler, storage, something
// that is not even a std::exception), the caller gets an envelope and the failure is reported.
TEST_F(RouterTest, EveryFailureOnTheWayIsA5xxEnvelopeAndReported) {
  std::vector<std::string> reported;
  router.on_error([&](const std::string& what) { reported.push_back(what); });
  struct Case {
    const char* path;
    const char* token;
    unsigned status;
    const char* code;
    const char* reported;
  };
  const Case cases[] = {
      {"/api/v1/mine", "terkunci", 503, "SERVICE_UNAVAILABLE", "/api/v1/mine: database is locked"},
      {"/api/v1/admin", "rusak", 500, "INTERNAL_ERROR", "/api/v1/admin: bad record"},
      {"/api/v1/storage", "", 503, "SERVICE_UNAVAILABLE", "/api/v1/storage: disk I/O error"},
      {"/api/v1/unique", "", 500, "INTERNAL_ERROR", "/api/v1/unique: UNIQUE constraint failed"},
      {"/api/v1/odd", "", 500, "INTERNAL_ERROR", "/api/v1/odd: unknown exception"},
  };
  for (const Case& c : cases) {
    reported.clear();
    Reply reply;
    ASSERT_NO_THROW(reply = router.handle(request(http::verb::get, c.path, {}, c.token), ""))
        << c.path;
    EXPECT_EQ(reply.status, c.status) << c.path;
    EXPECT_FALSE(reply.success) << c.path;
    EXPECT_EQ(code_of(reply), c.code) << c.path;
    EXPECT_FALSE(reply.message.empty()) << c.path;
    EXPECT_EQ(reported, std::vector<std::string>{c.reported}) << c.path;
  }
  Reply busy = router.handle(request(http::verb::get, "/api/v1/storage"), "");
  EXPECT_EQ(busy.message, "Layanan sedang sibuk. Silakan coba lagi sebentar lagi.");
  ASSERT_EQ(busy.headers.size(), 1u);
  EXPECT_EQ(busy.headers[0].first, "Retry-After");
}

TEST(RequestContext, ReadsCookiesAmongOthers) {
  Request r{http::verb::post, "/", 11};
  r.set(http::field::cookie, "a=1; lumra_refresh=abc-DEF_0; b=2");
  RequestContext context{r, "/", "", "", {}, {}, {}, nullptr};
  EXPECT_EQ(context.cookie("lumra_refresh"), "abc-DEF_0");
  EXPECT_EQ(context.cookie("b"), "2");
  EXPECT_FALSE(context.cookie("lumra"));
}

}  // namespace
}  // namespace lumra::service::server
