// Desktop Google sign-in against a stand-in token endpoint and key set on loopback.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "service/testing/fake_google.hpp"
#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

namespace json = boost::json;
using testing::access_token_of;
using testing::bearer;
using testing::json_body;
using testing::TestService;

// The client id the service is configured with. sign_in sends it by default, so its requests pass
// the client check.
constexpr const char* kClientId = "1234-desktop.apps.googleusercontent.com";
// 64 'v' characters: within the 43–128 length and all unreserved, so it passes
// valid_code_verifier.
const std::string kVerifier(64, 'v');

class GoogleApi : public ::testing::Test {
 protected:
  // Declared before service, because members are built in declaration order and the settings
  // lambda reads google's endpoints.
  testing::FakeGoogle google;
  TestService service{[this](Settings& s) {
    s.google.client_id = kClientId;
    s.google.client_secret = "rahasia-klien";
    s.google.token_endpoint = google.token_endpoint();
    s.google.jwks_url = google.jwks_url();
    s.google.timeout = std::chrono::seconds(3);
  }};
  testing::HttpsClient http = service.client();

  // Built from the service's own clock, so iat and exp line up with the time the service checks
  // against, even after advance().
  json::object claims() { return testing::FakeGoogle::claims(kClientId, service.clock().unix_now()); }

  // The code, verifier and loopback redirect pass every local check, so the request always reaches
  // the token endpoint unless client_id is overridden.
  testing::HttpResult sign_in(const std::string& client_id = kClientId) {
    return http.post("/api/v1/auth/google/desktop",
                     json_body({{"client_id", client_id},
                                {"code", "4/kode-otorisasi"},
                                {"code_verifier", kVerifier},
                                {"redirect_uri", "http://127.0.0.1:53682/callback"}}));
  }
};

TEST_F(GoogleApi, ConfigurationReportsTheClientId) {
  auto config = http.get("/api/v1/auth/google/desktop");
  ASSERT_EQ(config.status, 200);
  EXPECT_EQ(config.data(), (json::object{{"enabled", true}, {"client_id", kClientId}}));
}

// A default TestService has no Google client id, so the feature reports itself off. The sign-in is
// refused as disabled before its incomplete body is even looked at.
TEST(GoogleApiDisabled, ConfigurationSaysOffAndSignInIsRefused) {
  TestService service;
  auto http = service.client();
  auto config = http.get("/api/v1/auth/google/desktop");
  EXPECT_EQ(config.data(), (json::object{{"enabled", false}, {"client_id", ""}}));
  auto refused = http.post("/api/v1/auth/google/desktop", json_body({{"client_id", "x"}, {"code", "c"}}));
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.code(), "GOOGLE_DISABLED");
}

TEST_F(GoogleApi, GoodCodeSignsInAndCreatesTheAccountOnce) {
  google.answer_with(google.sign(claims()));
  auto first = sign_in();
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_TRUE(first.cookie("lumra_refresh"));
  auto me = http.get("/api/v1/auth/me", {bearer(access_token_of(first))});
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.data().as_object().at("email"), "ani@example.com");
  EXPECT_EQ(me.data().as_object().at("name"), "Ani Wijaya");
  EXPECT_EQ(me.data().as_object().at("role"), "user");

  // What the service sent to the token endpoint: the code with its PKCE verifier.
  std::string form = google.last_token_request();
  // Checks that the form is URL-encoded: "/" in the code becomes %2F, and ":" and "/" in the
  // redirect become %3A and %2F.
  for (const std::string& part : std::vector<std::string>{"grant_type=authorization_code", "code=4%2Fkode-otorisasi",
                                 "code_verifier=" + kVerifier, "client_id=" + std::string(kClientId),
                                 "redirect_uri=http%3A%2F%2F127.0.0.1%3A53682%2Fcallback"}) {
    EXPECT_NE(form.find(part), std::string::npos) << part << " in " << form;
  }

  // The second sign-in finds the account by its Google subject, so the user count stays at 1.
  auto second = sign_in();
  ASSERT_EQ(second.status, 200);
  auto me2 = http.get("/api/v1/auth/me", {bearer(access_token_of(second))});
  EXPECT_EQ(me2.data().as_object().at("id"), me.data().as_object().at("id"));
  EXPECT_EQ(service.services().database.query_one("SELECT COUNT(*) FROM users")->integer(0), 1);
  // Two sign-ins but only one key-set fetch.
  EXPECT_EQ(google.jwks_fetches(), 1) << "keys are cached";
}

TEST_F(GoogleApi, ExistingPasswordAccountWithThatEmailIsLinked) {
  auto login = service.register_and_login("ani@example.com");
  google.answer_with(google.sign(claims()));
  auto signed_in = sign_in();
  ASSERT_EQ(signed_in.status, 200) << signed_in.body;
  EXPECT_EQ(signed_in.data().as_object().at("user").as_object().at("id"),
            login.data().as_object().at("user").as_object().at("id"));
}

// Signing in through Google must never open an administrator's account, nor take over an
// account that another Google identity is linked to.
TEST_F(GoogleApi, AdministratorsAndAccountsLinkedElsewhereAreNotLinked) {
  auto& users = service.services().users;
  auto now = service.clock().unix_now();
  struct Case {
    storage::NewUser existing;
    long status;
    const char* code;
    // The account's google_sub expected after the attempt. The administrator stays unlinked, and
    // the account linked elsewhere keeps its old subject.
    std::optional<std::string> sub_after;
  };
  const Case cases[] = {
      {{"Admin", "ani@example.com", std::string("$2b$04$x"), std::nullopt, "admin"},
       403,
       "GOOGLE_LINK_NOT_ALLOWED",
       std::nullopt},
      {{"Ani", "ani@example.com", std::string("$2b$04$x"), std::string("g-lama"), "user"},
       409,
       "GOOGLE_ACCOUNT_CONFLICT",
       "g-lama"},
  };
  for (const Case& c : cases) {
    auto existing = users.create(c.existing, now);
    google.answer_with(google.sign(claims()));
    auto reply = sign_in();
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_EQ(reply.code(), c.code);
    // Each refusal must carry a message, and no refresh cookie may be set.
    EXPECT_FALSE(reply.message().empty());
    EXPECT_FALSE(reply.cookie("lumra_refresh")) << c.code;
    auto after = users.find_by_id(existing.id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->google_sub, c.sub_after) << c.code;
    // The role is unchanged, so a refused link never promotes or demotes the account.
    EXPECT_EQ(after->role, c.existing.role);
    // Removed so the next case starts with no account at that e-mail. The final count shows the
    // sign-ins created none.
    users.remove(existing.id);
  }
  EXPECT_EQ(service.services().database.query_one("SELECT COUNT(*) FROM users")->integer(0), 0);
}

// Google out of reach is not the learner's fault: a 5xx with its own sentence, soon.
TEST_F(GoogleApi, UnreachableGoogleIsA503SoonNotA401) {
  google.stop_answering_tokens();
  auto silent = sign_in();
  // Expected from google_failure's unreachable branch. The 3-second timeout set in the fixture
  // keeps the test short.
  EXPECT_EQ(silent.status, 503) << silent.body;
  EXPECT_EQ(silent.code(), "GOOGLE_UNAVAILABLE");
  EXPECT_EQ(silent.message(), "Layanan Google tidak dapat dihubungi.");
}

TEST(GoogleApiUnreachable, NothingListeningIsA503) {
  // A port that was just free: nothing answers there.
  std::string endpoint;
  {
    // The object is destroyed at the end of this block, so its port no longer has a listener.
    testing::FakeGoogle gone;
    endpoint = gone.token_endpoint();
  }
  // Only the client id and token endpoint are set, because the failure happens at the token
  // endpoint before keys would be needed.
  TestService service([&](Settings& s) {
    s.google.client_id = kClientId;
    s.google.token_endpoint = endpoint;
  });
  auto reply =
      service.client().post("/api/v1/auth/google/desktop",
                            json_body({{"client_id", kClientId},
                                       {"code", "4/kode"},
                                       {"code_verifier", kVerifier},
                                       {"redirect_uri", "http://127.0.0.1:53682/callback"}}));
  EXPECT_EQ(reply.status, 503) << reply.body;
  EXPECT_EQ(reply.message(), "Layanan Google tidak dapat dihubungi.");
}

// A slow key fetch (for a key not cached yet) holds up only the sign-ins that need it.
TEST_F(GoogleApi, ASlowKeyFetchDoesNotHoldUpSignInsWithCachedKeys) {
  google.answer_with(google.sign(claims()));
  ASSERT_EQ(sign_in().status, 200);  // caches the published key
  service.clock().advance(std::chrono::seconds(61));

  // From here, requests for the key set wait until release_jwks.
  google.hold_jwks();
  // Signed with a key not in the cached set, so verifying it needs a fresh key-set fetch.
  google.answer_with(google.sign(claims(), false, "kunci-baru"));
  auto waiting = std::async(std::launch::async, [&] {
    return service.client().post("/api/v1/auth/google/desktop",
                                 json_body({{"client_id", kClientId},
                                            {"code", "4/kode-lain"},
                                            {"code_verifier", kVerifier},
                                            {"redirect_uri", "http://127.0.0.1:53682/callback"}}));
  });
  // Polls for up to 10 seconds until that request is held at the key-set endpoint.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (google.jwks_waiting() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(google.jwks_waiting(), 1);

  // Signed with the cached key, so this sign-in needs no fetch and must not queue behind the held
  // one.
  google.answer_with(google.sign(claims()));
  auto cached = sign_in();
  EXPECT_EQ(cached.status, 200) << cached.body;
  // A zero-length wait that times out shows the held request was still pending when the cached one
  // finished.
  EXPECT_EQ(waiting.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
      << "answered while the fetch was still out";
  google.release_jwks();
  // After release, the fetched set still lacks the new key, so the held sign-in is rejected.
  EXPECT_EQ(waiting.get().status, 401) << "the new key is not published";
}

// An account made through Google has no password: a Google sign-in moments ago confirms its
// deletion, and it may set a first password (then used like any other).
TEST_F(GoogleApi, AGoogleOnlyAccountConfirmsDeletionWithAFreshGoogleSignIn) {
  google.answer_with(google.sign(claims()));
  auto login = sign_in();
  ASSERT_EQ(login.status, 200) << login.body;
  std::string access = access_token_of(login);
  // The account has no password, so the password field is ignored. Confirmation must come from a
  // recent Google sign-in.
  auto schedule = [&](const std::string& token) {
    return http.post("/api/v1/account/deletion",
                     json_body({{"password", "apa saja"}, {"confirmation", "HAPUS AKUN"}}),
                     {bearer(token)});
  };

  // Only the token the Google sign-in itself issued confirms: not one from a refresh.
  auto refreshed = http.post("/api/v1/auth/refresh", "{}",
                             {testing::cookie_header(*login.cookie("lumra_refresh"))});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  EXPECT_EQ(schedule(access_token_of(refreshed)).code(), "GOOGLE_CONFIRMATION_REQUIRED");

  // Eleven minutes on, the original sign-in no longer counts as recent, so even its own access
  // token is refused.
  service.clock().advance(std::chrono::minutes(11));
  auto stale = schedule(access);
  EXPECT_EQ(stale.status, 409) << stale.body;
  EXPECT_EQ(stale.code(), "GOOGLE_CONFIRMATION_REQUIRED");

  google.answer_with(google.sign(claims()));
  auto fresh = sign_in();
  auto scheduled = schedule(access_token_of(fresh));
  ASSERT_EQ(scheduled.status, 200) << scheduled.body;
  EXPECT_EQ(scheduled.data().as_object().at("account_status"), "pending_deletion");
}

TEST_F(GoogleApi, AGoogleOnlyAccountSetsAFirstPasswordAfterAFreshGoogleSignIn) {
  google.answer_with(google.sign(claims()));
  auto login = sign_in();
  ASSERT_EQ(login.status, 200) << login.body;
  std::string access = access_token_of(login);
  auto set_password = [&](const std::string& password) {
    return http.post("/api/v1/account/password", json_body({{"password", password}}),
                     {bearer(access)});
  };
  // Made right after the sign-in, so the 422 comes from the password rule itself.
  EXPECT_EQ(set_password("12345").status, 422);
  service.clock().advance(std::chrono::minutes(11));
  // An acceptable password, but the sign-in is no longer recent.
  EXPECT_EQ(set_password("rahasia-baru").code(), "GOOGLE_CONFIRMATION_REQUIRED");

  google.answer_with(google.sign(claims()));
  // A new Google sign-in gives a fresh token that confirms the change.
  access = access_token_of(sign_in());
  auto set = set_password("rahasia-baru");
  ASSERT_EQ(set.status, 200) << set.body;
  // Only a first password can be set this way.
  EXPECT_EQ(set_password("lain-lagi").code(), "PASSWORD_ALREADY_SET");

  // The account now signs in and confirms its deletion with that password, like any other.
  auto by_password =
      http.post("/api/v1/auth/login",
                json_body({{"email", "ani@example.com"}, {"password", "rahasia-baru"}}));
  ASSERT_EQ(by_password.status, 200) << by_password.body;
  auto wrong = http.post("/api/v1/account/deletion",
                         json_body({{"password", "salah-sekali"}, {"confirmation", "HAPUS AKUN"}}),
                         {bearer(access_token_of(by_password))});
  // Once a password exists, deletion is confirmed by that password, and a wrong one is refused
  // with 403.
  EXPECT_EQ(wrong.status, 403);
  auto right = http.post("/api/v1/account/deletion",
                         json_body({{"password", "rahasia-baru"}, {"confirmation", "HAPUS AKUN"}}),
                         {bearer(access_token_of(by_password))});
  EXPECT_EQ(right.status, 200) << right.body;
}

TEST_F(GoogleApi, UntrustworthyIdTokensAreRefused) {
  const std::int64_t now = service.clock().unix_now();
  struct Case {
    const char* what;
    std::function<std::string()> token;
  };
  const Case cases[] = {
      {"wrong audience",
       [&] {
         auto c = claims();
         c["aud"] = "lain.apps.googleusercontent.com";
         return google.sign(c);
       }},
      {"several audiences",
       [&] {
         auto c = claims();
         c["aud"] = json::array{kClientId, "lain.apps.googleusercontent.com"};
         return google.sign(c);
       }},
      {"wrong issuer",
       [&] {
         auto c = claims();
         c["iss"] = "https://accounts.example.com";
         return google.sign(c);
       }},
      {"expired",
       [&] {
         auto c = claims();
         // Issued two hours ago and expired an hour ago, on the service's clock.
         c["iat"] = now - 7200;
         c["exp"] = now - 3600;
         return google.sign(c);
       }},
      {"unverified e-mail",
       [&] {
         auto c = claims();
         c["email_verified"] = false;
         return google.sign(c);
       }},
      {"signed by another key", [&] { return google.sign(claims(), true); }},
      {"payload swapped after signing",
       [&] {
         std::string good = google.sign(claims());
         auto c = claims();
         c["email"] = "penyusup@example.com";
         std::string other = google.sign(c);
         auto a = good.find('.'), b = good.rfind('.');
         auto oa = other.find('.'), ob = other.rfind('.');
         return good.substr(0, a) + other.substr(oa, ob - oa) + good.substr(b);
       }},
      {"no token at all", [] { return std::string(); }},
  };
  for (const Case& c : cases) {
    // Each case is run from an empty user table, because every refused case must leave no user
    // behind, as checked at the end.
    google.answer_with(c.token());
    auto reply = sign_in();
    EXPECT_EQ(reply.status, 401) << c.what << ": " << reply.body;
    EXPECT_FALSE(reply.success()) << c.what;
    EXPECT_FALSE(reply.message().empty()) << c.what;
    EXPECT_FALSE(reply.cookie("lumra_refresh")) << c.what;
  }
  EXPECT_EQ(service.services().database.query_one("SELECT COUNT(*) FROM users")->integer(0), 0);
}

TEST_F(GoogleApi, RequestsThatAreNotOursAreRefusedBeforeGoogleIsAsked) {
  google.answer_with(google.sign(claims()));
  // A different client id is refused with 400 before any exchange.
  auto other_client = sign_in("lain.apps.googleusercontent.com");
  EXPECT_EQ(other_client.status, 400);
  EXPECT_EQ(other_client.code(), "GOOGLE_CLIENT_MISMATCH");

  auto remote_redirect = http.post("/api/v1/auth/google/desktop",
                                   json_body({{"client_id", kClientId},
                                              {"code", "c"},
                                              {"code_verifier", kVerifier},
                                              {"redirect_uri", "https://evil.example.com/cb"}}));
  EXPECT_EQ(remote_redirect.status, 422);
  auto short_verifier = http.post("/api/v1/auth/google/desktop",
                                  json_body({{"client_id", kClientId},
                                             {"code", "c"},
                                             {"code_verifier", "pendek"},
                                             {"redirect_uri", "http://127.0.0.1:5000/"}}));
  EXPECT_EQ(short_verifier.status, 422);
  // An empty last request shows none of the three refusals reached the token endpoint.
  EXPECT_TRUE(google.last_token_request().empty());
}

}  // namespace
}  // namespace lumra::service
