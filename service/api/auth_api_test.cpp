// Accounts and sessions over real HTTPS against the running service.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::access_token_of;
using testing::bearer;
using testing::cookie_header;
using testing::json_body;
using testing::TestService;

// Walks one account through the full token cycle: register, sign in, read the profile, rotate the
// refresh token twice, sign out, and then show the last token is dead.
TEST(AuthApi, RegisterLoginMeRefreshLogout) {
  TestService service;
  auto http = service.client();

  // The name is sent with surrounding spaces and the e-mail in mixed case. The profile later shows
  // both normalised, and signing in with the lower-case form succeeds.
  auto registered = http.post("/api/v1/auth/register",
                              json_body({{"name", "  Budi Santoso "}, {"email", "Budi@Example.COM"},
                                         {"password", "rahasia"}}));
  ASSERT_EQ(registered.status, 201) << registered.body;
  EXPECT_TRUE(registered.success());
  EXPECT_FALSE(registered.set_cookie_line("lumra_refresh")) << "registering does not sign in";

  auto login = http.post("/api/v1/auth/login", json_body({{"email", "budi@example.com"}, {"password", "rahasia"}}));
  ASSERT_EQ(login.status, 200) << login.body;
  std::string access = access_token_of(login);
  ASSERT_FALSE(access.empty());
  auto cookie_line = login.set_cookie_line("lumra_refresh");
  ASSERT_TRUE(cookie_line);
  // Max-Age=2592000 is 30 days in seconds (30 × 86400), matching the refresh lifetime tested
  // below. The Path limits the cookie to the auth routes.
  for (const char* attribute : {"HttpOnly", "Secure", "SameSite=Strict", "Path=/api/v1/auth", "Max-Age=2592000"}) {
    EXPECT_NE(cookie_line->find(attribute), std::string::npos) << *cookie_line;
  }
  std::string refresh1 = *login.cookie("lumra_refresh");
  EXPECT_EQ(login.body.find(refresh1), std::string::npos) << "the refresh token travels only in the cookie";

  auto me = http.get("/api/v1/auth/me", {bearer(access)});
  ASSERT_EQ(me.status, 200) << me.body;
  auto user = me.data().as_object();
  EXPECT_TRUE(user.at("id").is_int64());
  EXPECT_EQ(user.at("name"), "Budi Santoso");
  EXPECT_EQ(user.at("email"), "budi@example.com");
  EXPECT_EQ(user.at("role"), "user");
  EXPECT_EQ(user.at("account_status"), "active");

  // Rotation: each refresh gives a new pair, and the old refresh token stops working.
  auto refreshed = http.post("/api/v1/auth/refresh", "{}", {cookie_header(refresh1)});
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  std::string refresh2 = *refreshed.cookie("lumra_refresh");
  EXPECT_NE(refresh2, refresh1);
  // The access token from a refresh is accepted, so rotation issues a working pair and not only a
  // new cookie.
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(access_token_of(refreshed))}).status, 200);

  auto again = http.post("/api/v1/auth/refresh", "{}", {cookie_header(refresh2)});
  ASSERT_EQ(again.status, 200);
  std::string refresh3 = *again.cookie("lumra_refresh");

  auto logout = http.post("/api/v1/auth/logout", "{}", {cookie_header(refresh3)});
  EXPECT_EQ(logout.status, 200);
  auto removal = logout.set_cookie_line("lumra_refresh");
  ASSERT_TRUE(removal);
  // rfind at position 0 checks that the line starts with an empty value. Max-Age=0 and the same
  // Path make the browser drop the cookie it set earlier.
  EXPECT_EQ(removal->rfind("lumra_refresh=;", 0), 0u) << *removal;
  EXPECT_NE(removal->find("Max-Age=0"), std::string::npos);
  EXPECT_NE(removal->find("Path=/api/v1/auth"), std::string::npos);

  // Logout also revoked the token on the server: the client still presents it and gets 401.
  auto after_logout = http.post("/api/v1/auth/refresh", "{}", {cookie_header(refresh3)});
  EXPECT_EQ(after_logout.status, 401);
  EXPECT_FALSE(after_logout.success());
}

// A retired refresh token used again after the retry window revokes its whole family, including
// the newer token.
TEST(AuthApi, ReusingARotatedRefreshTokenRevokesTheFamily) {
  TestService service;
  auto http = service.client();
  auto login = service.register_and_login("ani@example.com");
  std::string stolen = *login.cookie("lumra_refresh");

  // The owner rotates first, so the copied token is now a retired one.
  auto owner = http.post("/api/v1/auth/refresh", "{}", {cookie_header(stolen)});
  ASSERT_EQ(owner.status, 200);
  std::string current = *owner.cookie("lumra_refresh");

  service.clock().advance(std::chrono::seconds(31));  // past the window a retry is given
  auto replay = http.post("/api/v1/auth/refresh", "{}", {cookie_header(stolen)});
  EXPECT_EQ(replay.status, 401);
  EXPECT_EQ(replay.code(), "REFRESH_REUSED");
  // The legitimate newest token of the family is gone too.
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header(current)}).status, 401);

  // Another sign-in (another family) is untouched.
  auto second = http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}));
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header(*second.cookie("lumra_refresh"))}).status, 200);
}

// A refresh whose answer was lost is sent again with the same token; within a short window it
// gets the same successor instead of signing the learner out.
TEST(AuthApi, ARetriedRefreshGetsTheSameSuccessorWithinTheWindow) {
  TestService service;
  auto http = service.client();
  std::string first = *service.register_and_login("ani@example.com").cookie("lumra_refresh");
  auto refresh = [&](const std::string& token) {
    return http.post("/api/v1/auth/refresh", "{}", {cookie_header(token)});
  };

  auto lost = refresh(first);
  ASSERT_EQ(lost.status, 200);
  // Thirty seconds is still inside the window, while the reuse test above advances 31 seconds and
  // is refused.
  service.clock().advance(std::chrono::seconds(30));
  auto retry = refresh(first);
  ASSERT_EQ(retry.status, 200) << retry.body;
  EXPECT_EQ(retry.cookie("lumra_refresh"), lost.cookie("lumra_refresh"));
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(access_token_of(retry))}).status, 200);

  // The successor rotates as usual; once it is used the earlier token is a replay again.
  std::string second = *retry.cookie("lumra_refresh");
  auto next = refresh(second);
  ASSERT_EQ(next.status, 200);
  // Once the successor has itself been rotated, the original token is an ordinary replay. The
  // revocation also kills the newest token, the one taken from next.
  auto replay = refresh(first);
  EXPECT_EQ(replay.status, 401);
  EXPECT_EQ(replay.code(), "REFRESH_REUSED");
  EXPECT_EQ(refresh(*next.cookie("lumra_refresh")).status, 401) << "the family is revoked";
}

// A missing cookie and an unknown one both get a 401 with a message. The unknown one is also
// answered with a Set-Cookie that clears it.
TEST(AuthApi, RefreshWithoutOrWithUnknownCookieIs401) {
  TestService service;
  auto http = service.client();
  auto none = http.post("/api/v1/auth/refresh", "{}");
  EXPECT_EQ(none.status, 401);
  EXPECT_FALSE(none.message().empty());
  auto unknown = http.post("/api/v1/auth/refresh", "{}", {cookie_header("tidak-dikenal")});
  EXPECT_EQ(unknown.status, 401);
  EXPECT_TRUE(unknown.set_cookie_line("lumra_refresh")) << "a dead cookie is removed";
}

TEST(AuthApi, RefreshTokenExpiresAfterThirtyDays) {
  TestService service;
  auto http = service.client();
  auto login = service.register_and_login("ani@example.com");
  // One second past 30 days the token is refused, even though it was never used.
  service.clock().advance(std::chrono::hours(24 * 30) + std::chrono::seconds(1));
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header(*login.cookie("lumra_refresh"))}).status, 401);
}

// At pruning time the tokens are 31 and 21 days old. Only the first is past its 30-day life, so
// one row is left, and that survivor still refreshes.
TEST(AuthApi, ExpiredRefreshTokensArePruned) {
  TestService service;
  service.register_and_login("ani@example.com");
  service.clock().advance(std::chrono::hours(24 * 10));
  auto later = service.register_and_login("budi@example.com");
  auto count = [&] {
    // Counts rows directly in the database, so pruning is observed as removal and not only as
    // refusal.
    return service.services().database.query_one("SELECT COUNT(*) FROM refresh_tokens")->integer(0);
  };
  ASSERT_EQ(count(), 2);
  service.clock().advance(std::chrono::hours(24 * 21));
  service.services().sessions.prune_expired();
  EXPECT_EQ(count(), 1) << "only the one still valid is kept";
  EXPECT_EQ(service.client()
                .post("/api/v1/auth/refresh", "{}", {cookie_header(*later.cookie("lumra_refresh"))})
                .status,
            200);
}

// Four bad authorizations each get 401 UNAUTHENTICATED: no header, a non-token, a token with one
// character flipped after its first dot, and a valid token without the Bearer scheme.
TEST(AuthApi, MissingBadExpiredOrTamperedAccessTokenIs401) {
  TestService service;
  auto http = service.client();
  std::string access = access_token_of(service.register_and_login("ani@example.com"));

  std::string tampered = access;
  // find('.') + 3 picks a character inside the segment after the first dot. Swapping x and y
  // guarantees the character really changes.
  std::size_t middle = tampered.find('.') + 3;
  tampered[middle] = tampered[middle] == 'x' ? 'y' : 'x';
  for (const std::vector<std::string>& headers : std::vector<std::vector<std::string>>{
           {}, {bearer("bukan-token")}, {bearer(tampered)}, {"Authorization: " + access}}) {
    auto me = http.get("/api/v1/auth/me", headers);
    EXPECT_EQ(me.status, 401) << (headers.empty() ? "none" : headers[0]);
    EXPECT_EQ(me.code(), "UNAUTHENTICATED");
    EXPECT_FALSE(me.message().empty());
  }

  // The token is accepted at 14 minutes and refused at 15, so its lifetime is over 14 minutes and
  // at most 15.
  service.clock().advance(std::chrono::minutes(14));
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(access)}).status, 200);
  service.clock().advance(std::chrono::minutes(1));
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(access)}).status, 401);
}

// The leading space and upper case are normalised away before the uniqueness check, so this
// registration collides with the first.
TEST(AuthApi, DuplicateEmailIsRefusedWhateverItsCase) {
  TestService service;
  auto http = service.client();
  service.register_and_login("ani@example.com");
  auto duplicate = http.post("/api/v1/auth/register",
                             json_body({{"name", "Ani Lain"}, {"email", " ANI@example.com"}, {"password", "lainnya"}}));
  EXPECT_EQ(duplicate.status, 409);
  EXPECT_EQ(duplicate.code(), "EMAIL_TAKEN");
  EXPECT_EQ(duplicate.message(), "Email sudah terdaftar. Silakan masuk atau gunakan email lain.");
}

TEST(AuthApi, RegistrationInputIsChecked) {
  TestService service;
  auto http = service.client();
  struct Case {
    boost::json::object body;
    const char* message;
  };
  // Passwords must be 6 to 72 characters and names 1 to 100 after trimming. A missing or
  // non-string field gets the generic all-fields message rather than a per-field one.
  const Case cases[] = {
      {{{"name", "Ani"}, {"email", "ani@example.com"}, {"password", "12345"}}, "Kata sandi minimal 6 karakter."},
      {{{"name", "Ani"}, {"email", "ani@example.com"}, {"password", std::string(73, 'a')}},
       "Kata sandi terlalu panjang (maksimal 72 karakter)."},
      {{{"name", "Ani"}, {"email", "bukan-email"}, {"password", "123456"}}, "Format email tidak valid."},
      {{{"name", "Ani"}, {"email", "ani@@example.com"}, {"password", "123456"}}, "Format email tidak valid."},
      {{{"name", "   "}, {"email", "ani@example.com"}, {"password", "123456"}}, "Nama wajib diisi."},
      {{{"name", std::string(101, 'a')}, {"email", "ani@example.com"}, {"password", "123456"}},
       "Nama terlalu panjang (maksimal 100 karakter)."},
      {{{"email", "ani@example.com"}, {"password", "123456"}}, "Nama, email, dan kata sandi wajib diisi."},
      {{{"name", 5}, {"email", "ani@example.com"}, {"password", "123456"}}, "Nama, email, dan kata sandi wajib diisi."},
  };
  for (const Case& c : cases) {
    auto reply = http.post("/api/v1/auth/register", json_body(c.body));
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(reply.message(), c.message) << json_body(c.body);
  }
  // Six characters of any script count as six, not as their byte length.
  auto accepted = http.post("/api/v1/auth/register",
                            json_body({{"name", "Ani"}, {"email", "ani@example.com"}, {"password", "ああああああ"}}));
  EXPECT_EQ(accepted.status, 201) << accepted.body;
}

// JSON can carry NUL and other control characters; bcrypt would cut a password at the NUL.
TEST(AuthApi, ControlCharactersInPasswordsAreRefused) {
  using namespace std::string_literals;
  TestService service;
  auto http = service.client();
  // The list covers NUL alone and mid-string, tab, newline, DEL and a two-byte C1 control
  // character. Each is refused at registration with the same message, and no account is created.
  for (const std::string& password :
       {std::string(6, '\0'), "rahasia\0tambahan"s, "rahasia\ttab"s, "baris\nbaru"s,
        "hapus\x7f"s + "123", "c1 \xc2\x85 kontrol"s}) {
    auto reply = http.post(
        "/api/v1/auth/register",
        json_body({{"name", "Ani"}, {"email", "ani@example.com"}, {"password", password}}));
    EXPECT_EQ(reply.status, 422) << reply.body;
    EXPECT_EQ(reply.message(), "Kata sandi berisi karakter yang tidak diizinkan.") << reply.body;
  }
  EXPECT_FALSE(service.services().users.find_by_email("ani@example.com"));

  // Whatever follows a NUL is not ignored at sign-in or when confirming a deletion.
  auto login = service.register_and_login("ani@example.com", "rahasia");
  auto cut =
      http.post("/api/v1/auth/login",
                json_body({{"email", "ani@example.com"}, {"password", "rahasia\0tambahan"s}}));
  EXPECT_EQ(cut.status, 401) << cut.body;
  EXPECT_EQ(cut.code(), "INVALID_CREDENTIALS");
  auto deletion =
      http.post("/api/v1/account/deletion",
                json_body({{"password", "rahasia\0x"s}, {"confirmation", "HAPUS AKUN"}}),
                {bearer(access_token_of(login))});
  EXPECT_EQ(deletion.status, 403) << deletion.body;
}

// Identical bodies for a wrong password and an unknown e-mail keep the reply from revealing which
// e-mails are registered. Neither reply sets a refresh cookie.
TEST(AuthApi, WrongPasswordAndUnknownEmailAnswerTheSame) {
  TestService service;
  auto http = service.client();
  service.register_and_login("ani@example.com");
  auto wrong = http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "salah123"}}));
  auto unknown = http.post("/api/v1/auth/login", json_body({{"email", "siapa@example.com"}, {"password", "salah123"}}));
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.body, unknown.body);
  EXPECT_EQ(wrong.message(), "Email atau kata sandi tidak cocok.");
  EXPECT_FALSE(wrong.set_cookie_line("lumra_refresh"));
}

// Five wrong passwords from one address for one e-mail are answered normally. The sixth attempt,
// even with the right password, is a 429 with a one-minute Retry-After, and a minute later sign-in
// works.
TEST(AuthApi, FailedSignInsFromOneAddressBackOff) {
  TestService service;
  auto http = service.client();
  service.register_and_login("ani@example.com");
  auto attempt = [&](const char* password) {
    return http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", password}}));
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt("salah123").status, 401);
  auto blocked = attempt("rahasia123");
  EXPECT_EQ(blocked.status, 429) << "even the right password waits";
  EXPECT_EQ(blocked.code(), "TOO_MANY_ATTEMPTS");
  EXPECT_EQ(blocked.message(),
            "Terlalu banyak percobaan kata sandi yang salah. Silakan coba lagi dalam 1 menit.");
  EXPECT_EQ(blocked.header("retry-after"), "60");

  service.clock().advance(std::chrono::minutes(1));
  EXPECT_EQ(attempt("rahasia123").status, 200);
}

// Behind a trusted load balancer, guessing from other addresses never locks the owner out.
TEST(AuthApi, GuessingFromOtherAddressesDoesNotLockTheOwnerOut) {
  // With the loopback address trusted as a proxy, the X-Forwarded-For header supplies the address
  // the throttle sees, so each loop iteration looks like a new client.
  TestService service([](Settings& s) { s.trusted_proxies = {"127.0.0.1"}; });
  auto http = service.client();
  service.register_and_login("ani@example.com");
  auto from = [&](const std::string& address, const char* password) {
    return http.post("/api/v1/auth/login",
                     json_body({{"email", "ani@example.com"}, {"password", password}}),
                     {"X-Forwarded-For: " + address});
  };
  ASSERT_EQ(from("198.51.100.7", "rahasia123").status, 200);  // where the owner signs in
  // Four addresses each use their five free failures and are then blocked. The owner's earlier
  // successful address still signs in, while an address never seen succeeding for this e-mail is
  // refused.
  for (int a = 1; a <= 4; ++a) {
    std::string address = "203.0.113." + std::to_string(a);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(from(address, "salah123").status, 401) << address;
    EXPECT_EQ(from(address, "salah123").status, 429) << address;
  }
  EXPECT_EQ(from("198.51.100.7", "rahasia123").status, 200);
  EXPECT_EQ(from("192.0.2.9", "rahasia123").status, 429) << "an address new to this e-mail waits";
  // The access log records the forwarded address, not the proxy's, for the blocked request.
  std::string log = service.log_text();
  EXPECT_NE(log.find(" 203.0.113.4 POST /api/v1/auth/login 429"), std::string::npos) << log;
}

// Parallel guesses cannot all pass the check before the first failure is counted.
TEST(AuthApi, ParallelGuessesGetNoMoreThanTheFreeAttempts) {
  // A low bcrypt cost keeps twelve concurrent checks quick. What matters is that at most five
  // guesses are actually checked and every other one gets a 429.
  TestService service([](Settings& s) { s.bcrypt_cost = 8; });
  service.register_and_login("ani@example.com");
  std::vector<std::future<testing::HttpResult>> guesses;
  // Each guess uses its own client on its own thread, so the requests can overlap at the server.
  for (int i = 0; i < 12; ++i) {
    guesses.push_back(std::async(std::launch::async, [&] {
      return service.client().post("/api/v1/auth/login", json_body({{"email", "ani@example.com"},
                                                                    {"password", "salah123"}}));
    }));
  }
  int checked = 0, refused = 0;
  for (auto& guess : guesses) {
    auto reply = guess.get();
    checked += reply.status == 401;
    refused += reply.status == 429;
  }
  EXPECT_LE(checked, 5);
  EXPECT_EQ(checked + refused, 12);
}

// Twenty failed sign-ins, each for a different e-mail, exhaust the per-address allowance. After
// that, even the owner's correct password from the same address is refused.
TEST(AuthApi, FailedSignInsAreLimitedPerAddress) {
  TestService service;
  auto http = service.client();
  service.register_and_login("ani@example.com");
  for (int i = 0; i < 20; ++i) {
    auto email = "tebak" + std::to_string(i) + "@example.com";
    EXPECT_EQ(http.post("/api/v1/auth/login", json_body({{"email", email}, {"password", "salah123"}})).status, 401);
  }
  auto blocked = http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}));
  EXPECT_EQ(blocked.status, 429);
}

// Twenty registrations per address are admitted. The twenty-first is refused without creating the
// account, and after an hour it succeeds.
TEST(AuthApi, RegistrationsAreLimitedPerAddress) {
  TestService service;
  auto http = service.client();
  auto register_as = [&](int i) {
    return http.post("/api/v1/auth/register",
                     json_body({{"name", "Ani"},
                                {"email", "ani" + std::to_string(i) + "@example.com"},
                                {"password", "rahasia123"}}));
  };
  for (int i = 0; i < 20; ++i) ASSERT_EQ(register_as(i).status, 201) << i;
  auto refused = register_as(20);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.code(), "TOO_MANY_REGISTRATIONS");
  EXPECT_EQ(refused.message(),
            "Terlalu banyak pendaftaran dari alamat ini. Silakan coba lagi nanti.");
  EXPECT_FALSE(service.services().users.find_by_email("ani20@example.com"));
  service.clock().advance(std::chrono::hours(1));
  EXPECT_EQ(register_as(20).status, 201);
}

// Four failures stay under the limit of five, and the success resets the count. Four more failures
// then still get 401 and the right password works again, whereas without the reset the sixth
// attempt overall would already be refused.
TEST(AuthApi, SuccessfulSignInForgivesEarlierFailuresOfThatEmail) {
  TestService service;
  auto http = service.client();
  service.register_and_login("ani@example.com");
  auto attempt = [&](const char* password) {
    return http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", password}}));
  };
  for (int i = 0; i < 4; ++i) attempt("salah123");
  EXPECT_EQ(attempt("rahasia123").status, 200);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt("salah123").status, 401);
  EXPECT_EQ(attempt("rahasia123").status, 200);
}

}  // namespace
}  // namespace lumra::service
