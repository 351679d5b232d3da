// Account deletion with its grace period, over HTTPS, with the service's clock in hand.
#include <gtest/gtest.h>

#include "service/testing/test_service.hpp"

namespace lumra::service {
namespace {

using testing::access_token_of;
using testing::bearer;
using testing::cookie_header;
using testing::json_body;
using testing::TestService;

// Each test starts from one freshly registered, signed-in account. Members are initialised in
// declaration order, so the client and the login exist before access is read from that login.
class AccountDeletionApi : public ::testing::Test {
 protected:
  TestService service;
  testing::HttpsClient http = service.client();
  testing::HttpResult login = service.register_and_login("ani@example.com", "rahasia123");
  std::string access = access_token_of(login);

  // Access tokens last minutes; after moving the clock by days the test signs in afresh.
  void sign_in_again() {
    auto relogin =
        http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}));
    ASSERT_EQ(relogin.status, 200) << relogin.body;
    access = access_token_of(relogin);
  }

  // The defaults are the fixture's real password and the exact confirmation phrase, so a bare
  // schedule() call is a valid request.
  testing::HttpResult schedule(const std::string& password = "rahasia123",
                               const std::string& confirmation = "HAPUS AKUN") {
    return http.post("/api/v1/account/deletion",
                     json_body({{"password", password}, {"confirmation", confirmation}}), {bearer(access)});
  }
};

TEST_F(AccountDeletionApi, ScheduleIsCheckedBeforeAnythingChanges) {
  struct Case {
    std::string password, confirmation;
    long status;
    const char* message;
  };
  // The two near-miss phrasings show the phrase is compared exactly, with no case folding or space
  // collapsing. An empty password is a 422 while a wrong one is a 403, because the route only
  // reaches the hash check once the input is complete.
  const Case cases[] = {
      {"rahasia123", "hapus akun", 422, "Teks konfirmasi harus tepat 'HAPUS AKUN'"},
      {"rahasia123", "HAPUS  AKUN", 422, "Teks konfirmasi harus tepat 'HAPUS AKUN'"},
      {"", "HAPUS AKUN", 422, "Password saat ini wajib diisi untuk verifikasi"},
      {"salah123", "HAPUS AKUN", 403, "Password saat ini tidak cocok."},
  };
  for (const Case& c : cases) {
    auto reply = schedule(c.password, c.confirmation);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    EXPECT_EQ(reply.message(), c.message);
  }
  // None of the refused attempts changed the account. Without a bearer token the route answers 401
  // rather than judging the empty body.
  auto me = http.get("/api/v1/auth/me", {bearer(access)});
  EXPECT_EQ(me.data().as_object().at("account_status"), "active");
  EXPECT_EQ(http.post("/api/v1/account/deletion", "{}").status, 401);
}

TEST_F(AccountDeletionApi, PendingAccountIsRefusedElsewhereUntilCancelled) {
  EXPECT_EQ(http.get("/api/v1/dashboard", {bearer(access)}).status, 200);

  auto scheduled = schedule();
  ASSERT_EQ(scheduled.status, 200) << scheduled.body;
  auto data = scheduled.data().as_object();
  // A fresh schedule has exactly the whole grace period left, which divides evenly into 30 days.
  EXPECT_EQ(data.at("days_remaining"), 30);
  std::string when(data.at("deletion_scheduled_at").as_string());
  // Twenty characters is the length of a UTC timestamp written to whole seconds with a trailing Z.
  EXPECT_EQ(when.size(), 20u) << when;  // 2026-01-13T06:00:00Z

  auto me = http.get("/api/v1/auth/me", {bearer(access)});
  ASSERT_EQ(me.status, 200);
  EXPECT_EQ(me.data().as_object().at("account_status"), "pending_deletion");

  // The pending account still authenticates, but routes outside the account lifecycle refuse it
  // with their own code.
  auto refused = http.get("/api/v1/dashboard", {bearer(access)});
  EXPECT_EQ(refused.status, 403);
  EXPECT_FALSE(refused.success());
  EXPECT_EQ(refused.code(), "ACCOUNT_PENDING_DELETION");

  // Signing in again and refreshing still work during the grace period.
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header(*login.cookie("lumra_refresh"))}).status, 200);
  sign_in_again();

  // 29 days and one hour leave 23 hours, which rounds up to 1 day remaining while cancelling is
  // still allowed.
  service.clock().advance(std::chrono::hours(24 * 29) + std::chrono::hours(1));
  sign_in_again();
  auto status = http.get("/api/v1/account/deletion", {bearer(access)});
  ASSERT_EQ(status.status, 200) << status.body;
  EXPECT_EQ(status.data().as_object().at("deletion_scheduled_at"), when.c_str());
  EXPECT_EQ(status.data().as_object().at("days_remaining"), 1);
  EXPECT_EQ(status.data().as_object().at("can_cancel"), true);

  auto cancelled = http.post("/api/v1/account/deletion/cancel", "", {bearer(access)});
  ASSERT_EQ(cancelled.status, 200) << cancelled.body;
  EXPECT_EQ(cancelled.data().as_object().at("deletion_cancelled"), true);
  EXPECT_EQ(http.get("/api/v1/auth/me", {bearer(access)}).data().as_object().at("account_status"), "active");
  EXPECT_EQ(http.get("/api/v1/dashboard", {bearer(access)}).status, 200);

  // After cancelling, both status and cancel report that nothing is pending, rather than a
  // grace-ended conflict.
  EXPECT_EQ(http.get("/api/v1/account/deletion", {bearer(access)}).code(), "NO_PENDING_DELETION");
  EXPECT_EQ(http.post("/api/v1/account/deletion/cancel", "", {bearer(access)}).code(), "NO_PENDING_DELETION");
}

TEST_F(AccountDeletionApi, SchedulingTwiceKeepsTheFirstDate) {
  auto first = schedule();
  // Two days later a second schedule returns the first date, so days_remaining drops to 28 instead
  // of restarting at 30.
  service.clock().advance(std::chrono::hours(48));
  sign_in_again();
  auto second = schedule();
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(first.data().as_object().at("deletion_scheduled_at"), second.data().as_object().at("deletion_scheduled_at"));
  EXPECT_EQ(second.data().as_object().at("days_remaining"), 28);
}

TEST_F(AccountDeletionApi, AccountIsPurgedAfterTheGracePeriod) {
  ASSERT_EQ(schedule().status, 200);
  auto other = service.register_and_login("budi@example.com");

  // One second before the due time nothing is purged, and at the due second exactly one account
  // goes. The second account, registered after the schedule, must survive.
  service.clock().advance(std::chrono::hours(24 * 30) - std::chrono::seconds(1));
  EXPECT_EQ(service.services().deletion.purge_due(), 0);
  service.clock().advance(std::chrono::seconds(1));
  EXPECT_EQ(service.services().deletion.purge_due(), 1);

  EXPECT_FALSE(service.services().users.find_by_email("ani@example.com"));
  // The refresh cookie issued before scheduling stops working once the account is gone.
  EXPECT_EQ(http.post("/api/v1/auth/refresh", "{}", {cookie_header(*login.cookie("lumra_refresh"))}).status, 401);
  EXPECT_EQ(http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}))
                .status,
            401);
  // The e-mail is free again, and nobody else was touched.
  EXPECT_TRUE(service.services().users.find_by_email("budi@example.com"));
  auto again = http.post("/api/v1/auth/register",
                         json_body({{"name", "Ani"}, {"email", "ani@example.com"}, {"password", "baru12345"}}));
  EXPECT_EQ(again.status, 201);
}

TEST_F(AccountDeletionApi, AnAccountPastItsGraceIsGoneEvenBeforeTheSweep) {
  ASSERT_EQ(schedule().status, 200);
  // purge_due is never called here, so the failed sign-in alone is what leaves no account behind
  // once the full grace period has passed.
  service.clock().advance(std::chrono::hours(24 * 30));
  auto relogin = http.post("/api/v1/auth/login", json_body({{"email", "ani@example.com"}, {"password", "rahasia123"}}));
  EXPECT_EQ(relogin.status, 401);
  EXPECT_FALSE(service.services().users.find_by_email("ani@example.com"));
}

}  // namespace
}  // namespace lumra::service
